// The interfaces through which components receive pointer events from the event system. A
// component implements those it cares for; the event system calls them on the hit object or on
// its nearest ancestor with an active, enabled component that implements the one in question.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace qel::engine {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

#define QEL_POINTER_HANDLER(Interface, Method)                                                     \
    class Interface : public virtual IEventSystemHandler {                                         \
    public:                                                                                        \
        virtual void Method(PointerEventData& eventData) = 0;                                      \
    };

QEL_POINTER_HANDLER(IPointerEnterHandler, OnPointerEnter)
QEL_POINTER_HANDLER(IPointerExitHandler, OnPointerExit)
QEL_POINTER_HANDLER(IPointerDownHandler, OnPointerDown)
QEL_POINTER_HANDLER(IPointerUpHandler, OnPointerUp)
QEL_POINTER_HANDLER(IPointerClickHandler, OnPointerClick)
QEL_POINTER_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
QEL_POINTER_HANDLER(IBeginDragHandler, OnBeginDrag)
QEL_POINTER_HANDLER(IDragHandler, OnDrag)
QEL_POINTER_HANDLER(IEndDragHandler, OnEndDrag)
QEL_POINTER_HANDLER(IDropHandler, OnDrop)
QEL_POINTER_HANDLER(IScrollHandler, OnScroll)

#undef QEL_POINTER_HANDLER

} // namespace qel::engine
