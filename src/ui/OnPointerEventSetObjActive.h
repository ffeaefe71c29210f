// A hover switch: while the pointer is over its object the OpenObjs are shown and the HideObjs
// hidden; otherwise, and from its first activation, the other way round. A component on a UI
// element; main thread.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/EventHandlers.h"
#include "lua/HotfixSlot.h"

namespace qel {

class OnPointerEventSetObjActive : public engine::Component,
                                   public engine::IPointerEnterHandler,
                                   public engine::IPointerExitHandler {
    QEL_CLASS(OnPointerEventSetObjActive, (engine::Component), (OpenObjs, HideObjs, Start, SetHovered), (), ())
    QEL_HOTFIX_CLASS(OnPointerEventSetObjActive, void())

    OnPointerEventSetObjActive();

    std::vector<engine::Ref<engine::GameObject>> OpenObjs;
    std::vector<engine::Ref<engine::GameObject>> HideObjs;

    void Start() override;
    // Shows the OpenObjs and hides the HideObjs when hovered; the other way round when not.
    void SetHovered(bool hovered);
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
};

} // namespace qel
