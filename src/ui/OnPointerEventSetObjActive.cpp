/*
 * Start and both pointer events go through SetHovered, which gives the two lists opposite active
 * states; null entries are skipped.
 */
#include "ui/OnPointerEventSetObjActive.h"

namespace qel {
namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active)
{
    for (const auto& object : objects)
        if (object != nullptr)
            object->SetActive(active);
}

} // namespace

OnPointerEventSetObjActive::OnPointerEventSetObjActive()
{
    QEL_HOTFIX_CTOR(void());
}

void OnPointerEventSetObjActive::Start()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Start);
    SetHovered(false);
}

void OnPointerEventSetObjActive::SetHovered(bool hovered)
{
    QEL_HOTFIX(SetHovered, hovered);
    // HideObjs is set second, so an object in both lists ends up active exactly when not hovered.
    SetAll(OpenObjs, hovered);
    SetAll(HideObjs, !hovered);
}

void OnPointerEventSetObjActive::OnPointerEnter(engine::PointerEventData&)
{
    SetHovered(true);
}

void OnPointerEventSetObjActive::OnPointerExit(engine::PointerEventData&)
{
    SetHovered(false);
}

} // namespace qel
