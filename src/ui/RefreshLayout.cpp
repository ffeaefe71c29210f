/*
 * Resets the rectangle's x and rebuilds its layout immediately, from Start unconditionally and
 * from UpdateView only when Check() holds after the base update.
 */
#include "ui/RefreshLayout.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace qel {

void RefreshLayout::Start()
{
    Refresh();
}

void RefreshLayout::UpdateView()
{
    QelBindSingle::UpdateView();
    if (Check())
        Refresh();
}

void RefreshLayout::Refresh()
{
    // An object whose transform is no RectTransform throws, with its path in the message.
    auto* rect = dynamic_cast<engine::RectTransform*>(&get_transform());
    if (!rect)
        throw std::logic_error(fmt::format("RefreshLayout {}: needs a RectTransform", get_gameObject().GetPath()));
    rect->anchoredPosition.x = 0;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

} // namespace qel
