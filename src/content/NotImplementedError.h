// Raised for an operation or a value the content subsystem knowingly does not handle (the memory
// de-scrambling method, an unknown patch operation or message); the message names it.
#pragma once

#include <stdexcept>

namespace qel {

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace qel
