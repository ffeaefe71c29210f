// Where a typewriter's output stands; what its end callback is told.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class TypewriterState { Completed = 0, Outputting = 1, Interrupted = 2 };
BOOST_DESCRIBE_ENUM(TypewriterState, Completed, Outputting, Interrupted)

} // namespace qel
