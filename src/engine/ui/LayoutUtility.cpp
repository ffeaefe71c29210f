/*
 * Answers what size a rectangle wants on an axis by asking its sources in order and stopping at
 * the first that applies. An enabled layout element comes first, then an enabled layout group, and
 * for preferred sizes the graphics on the same object. Groups are asked through their virtual size
 * methods.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <optional>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace qel::engine {
namespace {

const LayoutGroup* GroupOf(const RectTransform& rect)
{
    auto* group = rect.get_gameObject().GetComponent<LayoutGroup>();
    return group && group->get_enabled() ? group : nullptr;
}

// The size a layout element sets on an axis, none when it sets none.
std::optional<float> ElementSize(const RectTransform& rect, int axis, bool minimum)
{
    auto* element = rect.get_gameObject().GetComponent<LayoutElement>();
    if (!element || !element->get_enabled())
        return std::nullopt;
    const float size = minimum ? (axis == 0 ? element->minWidth : element->minHeight)
                               : (axis == 0 ? element->preferredWidth : element->preferredHeight);
    // Zero counts as a set size; a negative value, such as the default -1, passes the question on
    // to the next source.
    return size >= 0 ? std::optional<float>(size) : std::nullopt;
}

} // namespace

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    // A preferred size set by the element is raised to the minimum: preferred 50 with minimum 80
    // gives 80.
    if (auto set = ElementSize(rect, axis, false))
        return std::max(*set, GetMinSize(rect, axis));
    if (const LayoutGroup* group = GroupOf(rect))
        return group->PreferredSize(axis);
    // Several graphics on one object overlap rather than add up, so the largest counts; with none
    // the result is 0.
    float size = 0;
    for (Graphic* graphic : rect.get_gameObject().GetComponents<Graphic>())
        size = std::max(size, axis == 0 ? graphic->get_preferredWidth() : graphic->get_preferredHeight());
    return size;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    if (auto set = ElementSize(rect, axis, true))
        return *set;
    const LayoutGroup* group = GroupOf(rect);
    return group ? group->MinSize(axis) : 0;
}

} // namespace qel::engine
