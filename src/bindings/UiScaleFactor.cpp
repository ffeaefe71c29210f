/*
 * Takes the first match in the order the canvases are listed, so further root canvases with a
 * scaler have no influence.
 */
#include "bindings/UiScaleFactor.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace qel {

float UiScaleFactor()
{
    for (engine::Canvas* canvas : engine::Canvas::Enabled())
        if (canvas->get_isRootCanvas() && canvas->GetComponent<engine::CanvasScaler>())
            return canvas->get_scaleFactor();
    return 1;
}

} // namespace qel
