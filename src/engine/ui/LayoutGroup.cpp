/*
 * Collects the children a group lays out and turns top-left, y-down positions into rect transform
 * values, while a rebuild of the group's own subtree runs each LateUpdate.
 */
#include "engine/ui/LayoutGroup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace qel::engine {

void LayoutGroup::LateUpdate()
{
    LayoutRebuilder::ForceRebuildLayoutImmediate(get_rectTransform());
}

RectTransform& LayoutGroup::get_rectTransform() const
{
    auto* rect = dynamic_cast<RectTransform*>(&get_transform());
    if (!rect)
        throw std::logic_error(fmt::format("the {} on '{}' needs a RectTransform", GetTypeName(), get_gameObject().GetPath()));
    return *rect;
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const
{
    std::vector<RectTransform*> children;
    for (auto& child : get_gameObject().Children()) {
        auto* rect = dynamic_cast<RectTransform*>(&child->get_transform());
        auto* element = child->GetComponent<LayoutElement>();
        // A disabled layout element counts as absent, so its ignoreLayout has no effect.
        if (rect && child->get_activeSelf() && !(element && element->get_enabled() && element->ignoreLayout))
            children.push_back(rect);
    }
    return children;
}

void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, float width, float height) const
{
    // Both anchors sit at the parent's upper-left corner, so sizeDelta is the child's actual size.
    // The anchored position is that of the pivot, with y pointing up: x = 10, width = 100 and
    // pivot.x = 0.5 give 60, and y = 20, height = 40 and pivot.y = 0.5 give -40.
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = {width, height};
    child.anchoredPosition = {x + child.pivot.x * width, -(y + (1 - child.pivot.y) * height)};
}

} // namespace qel::engine
