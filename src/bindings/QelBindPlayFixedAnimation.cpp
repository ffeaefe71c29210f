/*
 * Start records the rest pose, and later passes either apply the recorded scale or restore the
 * pose, depending on Check().
 */
#include "bindings/QelBindPlayFixedAnimation.h"

#include "engine/Log.h"

namespace qel {

QelBindPlayFixedAnimation::QelBindPlayFixedAnimation()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindPlayFixedAnimation::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Start);
    QelBindBoolen::Start();
    if (!DragRect || !Point) {
        engine::Log::Error("QelBindPlayFixedAnimation on {} needs both DragRect and Point; it does nothing",
                           get_gameObject().GetPath());
        // Leaves _Istart false, so later passes know that no position was recorded.
        return;
    }
    _orignalPos = DragRect->get_position();
    ResetPointRotation();
    _OrignalSize = Point->localScale;
    _Istart = true;
}

// The identity rotation: the rest pose of the pointer.
void QelBindPlayFixedAnimation::ResetPointRotation()
{
    // The scalar part comes first; (0, 0, 0, 1) would be a half turn about z.
    Point->set_rotation(engine::Quaternion(1, 0, 0, 0));
}

void QelBindPlayFixedAnimation::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (!DragRect || !Point)
        return;
    if (Check()) {
        DragRect->localScale = _OrignalSize;
        return;
    }
    ResetPointRotation();
    // Without the flag, a pass before Start would move DragRect to the world origin, the default
    // of _orignalPos.
    if (_Istart)
        DragRect->set_position(_orignalPos);
}

} // namespace qel
