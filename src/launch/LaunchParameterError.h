// A launch parameter that cannot be used: missing, not of the expected kind, or a launch text that
// does not read at all. Names where the parameters came from ("launch message", "launch URL"),
// the field (empty when the whole text is at fault) and what is wrong. Never holds a secret value.
#pragma once

#include <stdexcept>
#include <string>

namespace qel {

class LaunchParameterError : public std::runtime_error {
public:
    LaunchParameterError(std::string source, std::string field, std::string reason);

    const std::string& Source() const { return source_; }
    const std::string& Field() const { return field_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string source_;
    std::string field_;
    std::string reason_;
};

} // namespace qel
