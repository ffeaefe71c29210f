// How a bound grid lays its cells out. Horizontal: cells fill a row left to right, rows go
// downwards and the view scrolls vertically. Vertical: cells fill a column top to bottom, columns
// go to the right and the view scrolls horizontally.
#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace qel {

enum class EmGrid : std::int32_t { Horizontal = 1, Vertical = 2 };
BOOST_DESCRIBE_ENUM(EmGrid, Horizontal, Vertical)

} // namespace qel
