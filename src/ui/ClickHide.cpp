/*
 * Update first asks Pressed whether the frame has a press, then uses HitTest, a UI raycast at the
 * pointer, to spare presses on the popup and on its toggle.
 */
#include "ui/ClickHide.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace qel {
namespace {

engine::Vector2 PointerPosition()
{
    if (engine::Input::get_touchCount() > 0)
        return engine::Input::GetTouch(0).position;
    return engine::Vector2(engine::Input::get_mousePosition());
}

bool IsOrIsUnder(const engine::GameObject* go, const engine::Transform& tf)
{
    // The ray usually meets a child graphic, so the walk goes up through the parents until it
    // finds tf.
    for (; go; go = go->Parent())
        if (&go->get_transform() == &tf)
            return true;
    return false;
}

} // namespace

bool ClickHide::Pressed()
{
    // A touch counts in every frame it lasts, the mouse button only in the frame it goes down.
    return (engine::Input::get_touchSupported() && engine::Input::get_touchCount() > 0) ||
           (engine::Input::get_mousePresent() && engine::Input::GetMouseButtonDown(0));
}

bool ClickHide::HitTest(const engine::Transform& tf)
{
    engine::EventSystem* system = engine::EventSystem::get_current();
    if (!system)
        return false;
    for (const auto& hit : system->RaycastAll(PointerPosition()))
        if (IsOrIsUnder(hit.gameObject.Get(), tf))
            return true;
    return false;
}

void ClickHide::Update()
{
    if (!Pressed() || HitTest(get_transform()))
        return;
    if (ParentToggle == nullptr) {
        get_gameObject().SetActive(false);
        return;
    }
    if (!HitTest(ParentToggle->get_transform()))
        ParentToggle->set_isOn(false);
}

} // namespace qel
