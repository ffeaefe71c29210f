// Calls the bound function on one UI pointer event of its element, chosen by PointerEventType:
// with Luaref as its argument, or with none for PointerUp. The other events do nothing. A binding
// component; main thread only.
#pragma once

#include "binding/QelBindFunction.h"
#include "bindings/EmPointerEventType.h"
#include "engine/ui/EventHandlers.h"

namespace qel {

class QelBindIPointerInterface : public QelBindFunction,
                                 public engine::IPointerClickHandler,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler,
                                 public engine::IBeginDragHandler,
                                 public engine::IDragHandler,
                                 public engine::IEndDragHandler,
                                 public engine::IPointerEnterHandler,
                                 public engine::IPointerExitHandler {
    QEL_CLASS(QelBindIPointerInterface, (QelBindFunction), (PointerEventType, Luaref, Start, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindIPointerInterface, void())

    QelBindIPointerInterface();

    EmPointerEventType PointerEventType = EmPointerEventType::PointerClick;
    // Passed to the function.
    int Luaref = 0;

    void Start() override;
    void UpdateView() override;

    void OnPointerClick(engine::PointerEventData&) override { On(EmPointerEventType::PointerClick); }
    void OnPointerDown(engine::PointerEventData&) override { On(EmPointerEventType::PointerDown); }
    void OnPointerUp(engine::PointerEventData&) override { On(EmPointerEventType::PointerUp); }
    void OnBeginDrag(engine::PointerEventData&) override { On(EmPointerEventType::BeginDrag); }
    void OnDrag(engine::PointerEventData&) override { On(EmPointerEventType::Drag); }
    void OnEndDrag(engine::PointerEventData&) override { On(EmPointerEventType::EndDrag); }
    void OnPointerEnter(engine::PointerEventData&) override { On(EmPointerEventType::PointerEnter); }
    void OnPointerExit(engine::PointerEventData&) override { On(EmPointerEventType::PointerExit); }

private:
    void On(EmPointerEventType kind) const;
};

} // namespace qel
