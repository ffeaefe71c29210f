// Which axes a move or turn is read along: the world's or the object's own.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel::engine {

enum class Space { World = 0, Self = 1 };
BOOST_DESCRIBE_ENUM(Space, World, Self)

} // namespace qel::engine
