/*
 * Looks up a verb's name in the enumeration's Boost.Describe data.
 */
#include "records/EmHttpVerb.h"

#include <stdexcept>
#include <string>

#include <boost/describe/enum_to_string.hpp>

namespace qel {

std::string_view VerbName(EmHttpVerb verb)
{
    // The null default marks a value that matches no enumerator.
    const char* name = boost::describe::enum_to_string(verb, nullptr);
    if (!name)
        throw std::invalid_argument("EmHttpVerb " + std::to_string(static_cast<std::int32_t>(verb)) + " is not a verb");
    return name;
}

} // namespace qel
