#include "ui/WidgetTypes.h"

#include "engine/TypeRegistry.h"
#include "ui/Annulus.h"
#include "ui/LayerManager.h"
#include "ui/SmoothProgressBar.h"
#include "ui/UIGradient.h"

namespace qel {

void RegisterWidgetTypes(engine::TypeRegistry& registry)
{
    registry.Register<Annulus>();
    registry.Register<UIGradient>();
    registry.Register<LayerManager>();
    registry.Register<SmoothProgressBar>();
}

} // namespace qel
