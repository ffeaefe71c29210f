// The comparisons a yes/no binding (QelBindBoolen) makes of its value, numbered as content and
// scripts name them. A plain value type.
#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace qel {

enum class EmCheckType : std::int32_t { Equals = 0, Greater = 1, GreaterEquals = 2, Less = 3, LessEquals = 4, Bool = 5, String = 6 };
BOOST_DESCRIBE_ENUM(EmCheckType, Equals, Greater, GreaterEquals, Less, LessEquals, Bool, String)

} // namespace qel
