/*
 * Hands the UI component classes to the given registry one by one, keeping no state of its own.
 * Register is a template taking the class itself, so a new component needs its header included
 * above as well as a line in the function.
 */
#include "engine/ui/UiTypes.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace qel::engine {

void RegisterUiTypes(TypeRegistry& registry)
{
    registry.Register<Camera>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<GraphicRaycaster>();
    registry.Register<EventSystem>();
    registry.Register<Image>();
    registry.Register<RawImage>();
    // Registered in its own right as well as being the base of Toggle; its header comes in through
    // Toggle.h. Graphic, the base of Text, has no line of its own here.
    registry.Register<Selectable>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<ToggleGroup>();
    registry.Register<Slider>();
    registry.Register<EventTrigger>();
    registry.Register<Text>();
    registry.Register<RichText>();
    registry.Register<ScrollRect>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<GridLayoutGroup>();
    registry.Register<LayoutElement>();
    registry.Register<ContentSizeFitter>();
}

} // namespace qel::engine
