// The direction in which spawned UI images drift.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class MoveDirect { Up = 0, Down = 1, Left = 2, Right = 3 };
BOOST_DESCRIBE_ENUM(MoveDirect, Up, Down, Left, Right)

} // namespace qel
