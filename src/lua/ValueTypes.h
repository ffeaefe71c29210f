// The value types scripts see: Vector2/3/4, Quaternion, Color and Rect, built with
// `native.Vector3(1, 2, 3)` (missing components are 0, a colour's alpha 1, a quaternion's w 1).
// Vectors add, subtract, negate and scale by numbers; all compare by value. Main thread only.
#pragma once

#include <lua.hpp>

#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "lua/ValueBox.h"

namespace qel::lua {

template <>
struct ValueType<engine::Vector2> {
    static const ValueTypeInfo info;
};
template <>
struct ValueType<engine::Vector3> {
    static const ValueTypeInfo info;
};
template <>
struct ValueType<engine::Vector4> {
    static const ValueTypeInfo info;
};
template <>
struct ValueType<engine::Quaternion> {
    static const ValueTypeInfo info;
};
template <>
struct ValueType<engine::Color> {
    static const ValueTypeInfo info;
};
template <>
struct ValueType<engine::Rect> {
    static const ValueTypeInfo info;
};

// Pushes the constructor of T (a function of its components), for `native.<Name>`.
template <ExportedValue T>
void PushValueConstructor(lua_State* L);

} // namespace qel::lua
