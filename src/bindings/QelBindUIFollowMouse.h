// Makes a UI element follow the pointer: while the bound field reads true, the element's
// anchored position is the pointer's screen position in pixels, every frame. A component beside
// a rect transform; main thread.
#pragma once

#include "binding/QelBindSingle.h"
#include "engine/RectTransform.h"

namespace qel {

class QelBindUIFollowMouse : public QelBindSingle {
    QEL_CLASS(QelBindUIFollowMouse, (QelBindSingle), (Offset, _isFollow, _rectTrans, Awake, UpdateView, Update), (), ())
    QEL_HOTFIX_CLASS(QelBindUIFollowMouse, void())

    QelBindUIFollowMouse();

    engine::Vector3 Offset{0, 0, 0}; // kept for content that sets it; nothing reads it
    bool _isFollow = false;
    engine::Ref<engine::RectTransform> _rectTrans;

    void Awake() override;
    void UpdateView() override;
    void Update() override;
};

} // namespace qel
