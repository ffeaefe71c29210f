// Calls the bound function on one mouse or key event, chosen by EventTpye: its object's collider
// events and the keys call it with no arguments; the mouse button events call it with the
// pointer's world position, seen through Camera at the depth of this object. Unless IsCoverGUI is
// set, nothing is called while the pointer is over UI (keys excepted). The right-button types
// 11 to 13 fire only while the pointer is over the collider. A binding component; main thread
// only.
#pragma once

#include "binding/QelBindFunction.h"
#include "bindings/EmEventType.h"
#include "engine/media/ColliderMouseHandler.h"
#include "engine/ui/Camera.h"
#include "engine/ui/KeyCode.h"

namespace qel {

class QelBindObject2DEvent : public QelBindFunction, public engine::ColliderMouseHandler {
    QEL_CLASS(QelBindObject2DEvent, (QelBindFunction),
              (IsCoverGUI, Camera, EventTpye, KeyCode, Start, Update, UpdateView, OnMouseDown, OnMouseEnter, OnMouseUp,
               OnMouseOver, OnMouseExit),
              (), (_isEventFlag))
    QEL_HOTFIX_CLASS(QelBindObject2DEvent, void())

    QelBindObject2DEvent();

    // Fire even while the pointer is over UI.
    bool IsCoverGUI = false;
    engine::Ref<engine::Camera> Camera;
    EmEventType EventTpye = EmEventType::MouseDownCollider;
    engine::KeyCode KeyCode = engine::KeyCode::None;

    void Start() override;
    void Update() override;
    void UpdateView() override;

    void OnMouseDown() override;
    void OnMouseEnter() override;
    void OnMouseUp() override;
    void OnMouseOver() override;
    void OnMouseExit() override;

private:
    void OnCollider(EmEventType type);
    bool InputHolds() const;
    bool IsRightColliderType() const;

    bool _isEventFlag = false;
};

} // namespace qel
