// Reads a vector that a script stored in a bound table (`native.Vector2(1, 2)`,
// `native.Vector3(1, 2, 3)`) out of a binding's value. A 2D and a 3D vector are different kinds of
// value: asking one of the other gives none, as does anything that is not a vector.
#pragma once

#include <optional>

#include "binding/BindValue.h"
#include "engine/Math.h"

namespace qel {

std::optional<engine::Vector2> ToVector2(const BindValue& v);
std::optional<engine::Vector3> ToVector3(const BindValue& v);

} // namespace qel
