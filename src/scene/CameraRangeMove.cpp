/*
 * Turns pointer movement between two LateUpdate calls into a camera move, with _isDrag and
 * _lastPosition carrying the drag from frame to frame.
 */
#include "scene/CameraRangeMove.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Input.h"

namespace qel {

CameraRangeMove::CameraRangeMove()
{
    QEL_HOTFIX_CTOR(void());
}

void CameraRangeMove::LateUpdate()
{
    QEL_HOTFIX_OVERRIDE(Component, LateUpdate);
    if (engine::Input::GetMouseButtonDown(0)) {
        _isDrag = true;
        // Starting from the press position keeps the camera from jumping by the distance since the
        // last drag.
        _lastPosition = engine::Input::get_mousePosition();
    }
    if (engine::Input::GetMouseButtonUp(0))
        _isDrag = false;
    if (!_isDrag)
        return;
    const engine::Vector3 pointer = engine::Input::get_mousePosition();
    const engine::Vector3 d = pointer - _lastPosition;
    // At MoveSpeed 1 and a frame of 0.02 s, 50 pixels to the right move the target 1 unit left.
    const float k = MoveSpeed * static_cast<float>(engine::Time::get_deltaTime());
    const engine::Vector3 at = get_transform().get_position();
    const float halfWidth = CameraRange.width / 2, halfHeight = CameraRange.height / 2;
    const engine::Vector3 to{std::clamp(at.x - d.x * k, CameraRange.x - halfWidth, CameraRange.x + halfWidth),
                             std::clamp(at.y - d.y * k, CameraRange.y - halfHeight, CameraRange.y + halfHeight), at.z};
    get_transform().Translate(to - at);
    // Updated even when the range stopped the move, so dragging back takes effect at once.
    _lastPosition = pointer;
}

} // namespace qel
