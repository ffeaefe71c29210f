// The UI pointer event a QelBindIPointerInterface answers; scenes name it by name or number.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class EmPointerEventType {
    PointerClick = 0,
    PointerDown = 1,
    PointerUp = 2,
    BeginDrag = 3,
    Drag = 4,
    EndDrag = 5,
    PointerEnter = 6,
    PointerExit = 7,
};
BOOST_DESCRIBE_ENUM(EmPointerEventType, PointerClick, PointerDown, PointerUp, BeginDrag, Drag, EndDrag, PointerEnter,
                    PointerExit)

} // namespace qel
