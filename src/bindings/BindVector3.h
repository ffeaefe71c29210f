// Reads a 3D vector out of a bound value: a script's native.Vector3 arrives untyped and is
// converted here; anything else gives none.
#pragma once

#include <optional>

#include "binding/BindValue.h"
#include "engine/Math.h"

namespace qel {

std::optional<engine::Vector3> ToVector3(const BindValue& v);

} // namespace qel
