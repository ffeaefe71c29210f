// Whether a random value is drawn as a whole number or a float.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class RandomValueType { IntType = 0, FloatType = 1 };
BOOST_DESCRIBE_ENUM(RandomValueType, IntType, FloatType)

} // namespace qel
