// Why a JSON text from outside was not read: too large, nested too deep, a number out of range, or
// not JSON at all. Says what and where (the byte position when the parser knows it), never quotes
// the text, which may hold a secret.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace qel {

class BoundedJsonError : public std::runtime_error {
public:
    BoundedJsonError(std::string reason, std::optional<std::size_t> position);

    const std::string& Reason() const { return reason_; }
    // The byte (counted from 1) at which reading stopped, when known.
    const std::optional<std::size_t>& Position() const { return position_; }

private:
    std::string reason_;
    std::optional<std::size_t> position_;
};

} // namespace qel
