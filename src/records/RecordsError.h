// A failure of the platform records client that the caller cannot recover from: a request
// component used without what it needs (a session controller handler, the start settings).
// Carries which component and what was missing.
#pragma once

#include <stdexcept>
#include <string>

namespace qel {

class RecordsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qel
