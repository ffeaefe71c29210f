/*
 * Turns the screen's size or dpi into a scale factor and writes it to the root canvas on the same
 * object. Apply looks for the canvas first and computes only when it finds one, so without a root
 * canvas even a bad reference resolution raises no error. Disabling sets the factor back to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace qel::engine {

float CanvasScaler::ComputeScaleFactor() const
{
    const float width = static_cast<float>(Screen::get_width());
    const float height = static_cast<float>(Screen::get_height());
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor;
    case ScaleMode::ConstantPhysicalSize:
        return Screen::get_dpi() / 96;
    case ScaleMode::ScaleWithScreenSize:
        break;
    }
    // The negated test also refuses NaN, which a plain check for zero or less would let through to
    // the divisions.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
        throw std::invalid_argument(fmt::format("the canvas scaler on '{}' has no usable reference resolution ({} x {})",
                                                get_gameObject().GetPath(), referenceResolution.x, referenceResolution.y));
    const float byWidth = width / referenceResolution.x;
    const float byHeight = height / referenceResolution.y;
    // A 1600 x 900 screen against 800 x 600 gives 2 and 1.5. Expand takes 1.5, Shrink takes 2, and
    // a match of 0.5 gives about 1.73.
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
        return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending in log space makes halfway between two screens' factors their geometric mean.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logScale = std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match;
    return std::exp2(logScale);
}

Canvas* CanvasScaler::TargetCanvas() const
{
    auto* canvas = GetComponent<Canvas>();
    return canvas && canvas->get_isRootCanvas() ? canvas : nullptr;
}

void CanvasScaler::Apply()
{
    if (Canvas* canvas = TargetCanvas())
        canvas->set_scaleFactor(ComputeScaleFactor());
}

void CanvasScaler::OnDisable()
{
    if (Canvas* canvas = TargetCanvas())
        canvas->set_scaleFactor(1);
}

} // namespace qel::engine
