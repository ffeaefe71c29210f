// Registers the media binding components (audio, video and animation) so that scenes and
// templates can name them, and the ones that clip events and UI listeners call by method name
// (QelBindPlayMovie's slider calls, QelBindPlayAnimation.OnAnimationEvent,
// QelBindPlayAnimatorFixed.AnimatorEnd) for those calls. Called once at start-up; registering
// twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterMediaBindingTypes(engine::TypeRegistry& registry);

} // namespace qel
