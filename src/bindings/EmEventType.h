// What a QelBindObject2DEvent fires on: its collider's mouse events (0 to 4), the mouse buttons
// (5 to 13; 11 to 13 only while the pointer is over the collider) and a key (14 to 16). Note that
// MouseUp and MouseClick fire every frame while the left button is held, as content expects of
// them. Scenes name it by name or number.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class EmEventType {
    MouseDownCollider = 0,
    MouseEnterCollider = 1,
    MouseUpCollider = 2,
    MouseOverCollider = 3,
    MouseExitCollider = 4,
    MouseDown = 5,
    MouseUp = 6,
    MouseClick = 7,
    MouseRight = 8,
    MouseRightDown = 9,
    MouseRightUp = 10,
    MouseRightCollider = 11,
    MouseRightDownCollider = 12,
    MouseRightUpCollider = 13,
    KeyCode = 14,
    KeyCodeDown = 15,
    KeyCodeUp = 16,
};
BOOST_DESCRIBE_ENUM(EmEventType, MouseDownCollider, MouseEnterCollider, MouseUpCollider, MouseOverCollider,
                    MouseExitCollider, MouseDown, MouseUp, MouseClick, MouseRight, MouseRightDown, MouseRightUp,
                    MouseRightCollider, MouseRightDownCollider, MouseRightUpCollider, KeyCode, KeyCodeDown, KeyCodeUp)

} // namespace qel
