/*
 * Resizes a rectangle to the size its content asks for and tells subclasses when the result
 * differs from before. LateUpdate hands the work to LayoutRebuilder, while Refresh fits both axes
 * and compares sizes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace qel::engine {

RectTransform& ContentSizeFitter::get_rectTransform() const
{
    auto* rect = dynamic_cast<RectTransform*>(&get_transform());
    if (!rect)
        throw std::logic_error(fmt::format("the {} on '{}' needs a RectTransform", GetTypeName(), get_gameObject().GetPath()));
    return *rect;
}

void ContentSizeFitter::LateUpdate()
{
    LayoutRebuilder::ForceRebuildLayoutImmediate(get_rectTransform());
}

void ContentSizeFitter::Fit(int axis)
{
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform& rect = get_rectTransform();
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::Refresh()
{
    // Width comes first, so a height that depends on it is asked for at the new width.
    Fit(0);
    Fit(1);
    const Vector2 size = get_rectTransform().get_rect().get_size();
    // A Refresh made from inside the reaction stops here with lastSize_ untouched, which keeps the
    // reaction from recursing.
    if (lastSize_ == size || reacting_)
        return;
    // The first size is only recorded, as there is nothing to compare it with.
    const bool first = !lastSize_;
    lastSize_ = size;
    if (first)
        return;
    reacting_ = true;
    OnRectTransformDimensionsChange();
    reacting_ = false;
}

void ContentSizeFitter::OnRectTransformDimensionsChange()
{
    Fit(0);
    Fit(1);
}

} // namespace qel::engine
