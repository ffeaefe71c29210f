// Which side of its container a layout item keeps in step with its own size: the height
// (Vertical) or the width (Horizontal). Numbered as content names them.
#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace qel {

enum class AutomaticContentStyle : std::int32_t { Vertical = 0, Horizontal = 1 };
BOOST_DESCRIBE_ENUM(AutomaticContentStyle, Vertical, Horizontal)

} // namespace qel
