// Which way a model spins: Left turns it about the up axis, Right about the down axis.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class RotateDirection { Left = 0, Right = 1 };
BOOST_DESCRIBE_ENUM(RotateDirection, Left, Right)

} // namespace qel
