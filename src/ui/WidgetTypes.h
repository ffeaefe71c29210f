// Registers the drawing widgets (Annulus, UIGradient), the layer manager and the panels so that
// scenes and templates can name them. Called once at start-up; registering twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterWidgetTypes(engine::TypeRegistry& registry);

} // namespace qel
