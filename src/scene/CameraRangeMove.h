// A camera panned by dragging, like pulling a map: while the primary button is held, after every
// frame's updates it moves opposite to the pointer's movement by MoveSpeed per pixel per second,
// its x and y each kept within CameraRange (x and y of the rectangle are its centre); z stays.
// The move is applied along the object's own axes. A component; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "lua/HotfixSlot.h"

namespace qel {

class CameraRangeMove : public engine::Component {
    QEL_CLASS(CameraRangeMove, (engine::Component), (MoveSpeed, CameraRange, LateUpdate), (), ())
    QEL_HOTFIX_CLASS(CameraRangeMove, void())

    CameraRangeMove();

    float MoveSpeed = 1;
    // Centre x, centre y, width and height of the allowed area.
    engine::Rect CameraRange;

    void LateUpdate() override;

private:
    bool _isDrag = false;
    engine::Vector3 _lastPosition{0, 0, 0};
};

} // namespace qel
