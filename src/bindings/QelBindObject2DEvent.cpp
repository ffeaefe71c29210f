/*
 * Delivers one configured mouse or key event to the bound function by two routes. Collider
 * callbacks from the engine go through OnCollider, which lets through the type equal to EventTpye.
 * The mouse button and key types are polled each frame by Update, which asks InputHolds. The
 * callbacks and the polling share _isEventFlag: entering or hovering sets it for the right-button
 * collider types, leaving clears it, and InputHolds requires it for those types.
 */
#include "bindings/QelBindObject2DEvent.h"

#include "bindings/PointerOverUi.h"
#include "bindings/RequiredField.h"
#include "engine/ui/Input.h"

namespace qel {
namespace {

using engine::Input;

// Update compares types by number, so the order of EmEventType matters: types below MouseDown are
// not polled, and those from KeyCode upwards count as keys.
int TypeNumber(EmEventType type)
{
    return static_cast<int>(type);
}

} // namespace

QelBindObject2DEvent::QelBindObject2DEvent()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindObject2DEvent::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Start);
    QelBindFunction::Start();
    // Runs the base's pass at once instead of waiting for the first one. The qualified call goes
    // past the override below.
    QelBindFunction::UpdateView();
}

void QelBindObject2DEvent::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelBindObject2DEvent::OnMouseDown()
{
    QEL_HOTFIX_OVERRIDE(engine::ColliderMouseHandler, OnMouseDown);
    OnCollider(EmEventType::MouseDownCollider);
}

void QelBindObject2DEvent::OnMouseEnter()
{
    QEL_HOTFIX_OVERRIDE(engine::ColliderMouseHandler, OnMouseEnter);
    if (IsRightColliderType())
        _isEventFlag = true;
    OnCollider(EmEventType::MouseEnterCollider);
}

void QelBindObject2DEvent::OnMouseUp()
{
    QEL_HOTFIX_OVERRIDE(engine::ColliderMouseHandler, OnMouseUp);
    OnCollider(EmEventType::MouseUpCollider);
}

void QelBindObject2DEvent::OnMouseOver()
{
    QEL_HOTFIX_OVERRIDE(engine::ColliderMouseHandler, OnMouseOver);
    // Set here as well as on entering, so a type switched to a right-button one while the pointer
    // is already inside still works.
    if (IsRightColliderType())
        _isEventFlag = true;
    OnCollider(EmEventType::MouseOverCollider);
}

void QelBindObject2DEvent::OnMouseExit()
{
    QEL_HOTFIX_OVERRIDE(engine::ColliderMouseHandler, OnMouseExit);
    if (IsRightColliderType())
        _isEventFlag = false;
    OnCollider(EmEventType::MouseExitCollider);
}

void QelBindObject2DEvent::OnCollider(EmEventType type)
{
    // With IsCoverGUI set, the UI test is not made at all.
    if (EventTpye != type || !HasFunction() || (!IsCoverGUI && PointerOverUi()))
        return;
    Function().Call();
}

bool QelBindObject2DEvent::IsRightColliderType() const
{
    return EventTpye == EmEventType::MouseRightCollider || EventTpye == EmEventType::MouseRightDownCollider ||
           EventTpye == EmEventType::MouseRightUpCollider;
}

void QelBindObject2DEvent::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Update);
    const int type = TypeNumber(EventTpye);
    if (type < TypeNumber(EmEventType::MouseDown) || !InputHolds())
        return;
    // Keys have no place on screen, so they skip the UI test and need no Camera.
    if (type >= TypeNumber(EmEventType::KeyCode)) {
        if (HasFunction())
            Function().Call();
        return;
    }
    if (!HasFunction() || (!IsCoverGUI && PointerOverUi()))
        return;
    // Reached only when a pointer event is about to be delivered, so an unset Camera does not
    // matter to key or collider callback types.
    const engine::Camera& camera = RequiredField(Camera, *this, "Camera");
    // Distance along the world z axis: an object at z 5 and a camera at z -10 give 15. It matches
    // the view depth only for a camera that looks along positive z.
    const float depth = get_transform().get_position().z - camera.get_transform().get_position().z;
    const engine::Vector3 pointer = Input::get_mousePosition();
    Function().Call(camera.ScreenToWorldPoint({pointer.x, pointer.y, depth}));
}

bool QelBindObject2DEvent::InputHolds() const
{
    switch (EventTpye) {
    case EmEventType::MouseDown:
        return Input::GetMouseButtonDown(0);
    case EmEventType::MouseUp:
    case EmEventType::MouseClick:
        return Input::GetMouseButton(0);
    case EmEventType::MouseRight:
        return Input::GetMouseButton(1);
    case EmEventType::MouseRightDown:
        return Input::GetMouseButtonDown(1);
    case EmEventType::MouseRightUp:
        return Input::GetMouseButtonUp(1);
    case EmEventType::MouseRightCollider:
        return _isEventFlag && Input::GetMouseButton(1);
    case EmEventType::MouseRightDownCollider:
        return _isEventFlag && Input::GetMouseButtonDown(1);
    case EmEventType::MouseRightUpCollider:
        return _isEventFlag && Input::GetMouseButtonUp(1);
    case EmEventType::KeyCode:
        return Input::GetKey(KeyCode);
    case EmEventType::KeyCodeDown:
        return Input::GetKeyDown(KeyCode);
    case EmEventType::KeyCodeUp:
        return Input::GetKeyUp(KeyCode);
    // The types that OnCollider serves end here, so polling does not call the function for them a
    // second time.
    default:
        return false;
    }
}

} // namespace qel
