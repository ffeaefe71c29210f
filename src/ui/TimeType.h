// The unit in which a date text's offset from now is counted.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class TimeType { Year = 0, Mouth = 1, Day = 2, Hours = 3, Minutes = 4, Seconds = 5 };
BOOST_DESCRIBE_ENUM(TimeType, Year, Mouth, Day, Hours, Minutes, Seconds)

} // namespace qel
