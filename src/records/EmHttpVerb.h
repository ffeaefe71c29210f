// The HTTP verb a request component sends with. The three record components use GET, POST and
// PUT; the other values go out under their own names. A plain enumeration, 32-bit as the
// platform's scenes store it.
#pragma once

#include <cstdint>
#include <string_view>

#include <boost/describe/enum.hpp>

namespace qel {

enum class EmHttpVerb : std::int32_t { GET = 0, HEAD = 1, POST = 2, PUT = 3, CREATE = 4, DELETE = 5 };
BOOST_DESCRIBE_ENUM(EmHttpVerb, GET, HEAD, POST, PUT, CREATE, DELETE)

// The verb's name as sent on the request line ("GET", "CREATE", ...); throws std::invalid_argument
// for a value outside the enumeration.
std::string_view VerbName(EmHttpVerb verb);

} // namespace qel
