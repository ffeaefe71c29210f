/*
 * Each enable starts a routine that sets the scale once, after its wait; the scale then stays
 * until the next enable.
 */
#include "ui/DragPanelSizeAdjust.h"

#include "engine/Transform.h"
#include "ui/ScreenShape.h"

namespace qel {

void DragPanelSizeAdjust::OnEnable()
{
    StartRoutine("CheckSize", CheckSize());
}

engine::Routine DragPanelSizeAdjust::CheckSize()
{
    const engine::Ref<DragPanelSizeAdjust> self(this);
    co_await engine::WaitSeconds(1);
    if (!self)
        co_return;
    float scale = 1;
    // At 1024 x 768 this gives 768 * 16 / 9 / 1024 = 1.33.
    if (ScreenAtMost16By9())
        scale = (static_cast<float>(engine::Screen::get_height()) * 16 / 9) / static_cast<float>(engine::Screen::get_width());
    get_transform().localScale = engine::Vector3(scale, scale, scale);
}

} // namespace qel
