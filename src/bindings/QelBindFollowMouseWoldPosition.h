// Makes a scene object follow the pointer in the world: while the bound field reads true, the
// object is put every frame where Camera sees the pointer, at the object's own depth from the
// camera along world z. A component; main thread.
#pragma once

#include "binding/QelBindSingle.h"
#include "engine/ui/Camera.h"

namespace qel {

class QelBindFollowMouseWoldPosition : public QelBindSingle {
    QEL_CLASS(QelBindFollowMouseWoldPosition, (QelBindSingle), (Camera, _isFollow, UpdateView, Update), (), ())
    QEL_HOTFIX_CLASS(QelBindFollowMouseWoldPosition, void())

    QelBindFollowMouseWoldPosition();

    engine::Ref<engine::Camera> Camera;
    bool _isFollow = false;

    void UpdateView() override;
    void Update() override;
};

} // namespace qel
