/*
 * Spins a target in two halves: UpdateView stores the check in _isRotate, and Update turns the
 * target each frame while it is set.
 */
#include "bindings/QelBindModelRotate.h"

#include "engine/Log.h"

namespace qel {

QelBindModelRotate::QelBindModelRotate()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindModelRotate::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    _isRotate = Check();
}

void QelBindModelRotate::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Update);
    if (!_isRotate)
        return;
    if (!RotateTarget) {
        engine::Log::Error("{0}: QelBindModelRotate has no RotateTarget", get_gameObject().GetPath());
        // Limits the error to one per pass whose check holds.
        _isRotate = false;
        return;
    }
    // Chosen anew each frame, so a changed SelfRotateDirection takes effect at once.
    _rotateDirection = SelfRotateDirection == RotateDirection::Right ? engine::Vector3(0, -1, 0) : engine::Vector3(0, 1, 0);
    RotateTarget->Rotate(_rotateDirection, RotateSpeed, engine::Space::Self);
}

} // namespace qel
