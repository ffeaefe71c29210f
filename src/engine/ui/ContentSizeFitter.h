// Sizes its object's rectangle to what its content asks for, per axis: its preferred or its
// minimum size (LayoutUtility), or unconstrained. The fit is applied in LateUpdate and by
// LayoutRebuilder::ForceRebuildLayoutImmediate; whenever the rectangle's size then differs from
// the last one seen, OnRectTransformDimensionsChange runs (a subclass adds its own reaction
// after the fitter's). Main thread.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace qel::engine {

class RectTransform;

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

    QEL_CLASS(ContentSizeFitter, (Component), (horizontalFit, verticalFit, SetLayoutHorizontal, SetLayoutVertical), (), ())

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() { Fit(0); }
    void SetLayoutVertical() { Fit(1); }
    // Fits both axes, then reports a change of size.
    void Refresh();

    void LateUpdate() override;

protected:
    // The fitter's own reaction: fit again, as the content may depend on the size.
    virtual void OnRectTransformDimensionsChange();

    RectTransform& get_rectTransform() const;

private:
    void Fit(int axis);

    std::optional<Vector2> lastSize_;
    bool reacting_ = false;
};

} // namespace qel::engine
