// Registers the media binding components (audio, video and animation) so that scenes and
// templates can name them; the registry also makes them callable by method name, which the
// slider's calls of QelBindPlayMovie, QelBindPlayAnimation.OnAnimationEvent and
// QelBindPlayAnimatorFixed.AnimatorEnd need. Called once at start-up; registering twice is
// harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterMediaBindingTypes(engine::TypeRegistry& registry);

} // namespace qel
