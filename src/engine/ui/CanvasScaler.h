// Sets its canvas's scale factor from the screen: a constant factor, or scaling with the screen
// size against a reference resolution, matching the width, the height or a blend of the two in
// log space (matchWidthOrHeight 0 = width, 1 = height). Applies the factor when enabled and in
// every Update, so a change of its settings shows from the next frame. Main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace qel::engine {

class Canvas;

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

    QEL_CLASS(CanvasScaler, (Component),
              (uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight, referencePixelsPerUnit,
               ComputeScaleFactor),
              (), ())

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // The factor of ConstantPixelSize.
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // The factor the current screen gives.
    float ComputeScaleFactor() const;

    void OnEnable() override { Apply(); }
    void OnDisable() override;
    void Update() override { Apply(); }

private:
    void Apply();
    Canvas* TargetCanvas() const;
};

} // namespace qel::engine
