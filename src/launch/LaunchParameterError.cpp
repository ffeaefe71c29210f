/*
 * Builds the exception's text from source, field and reason, dropping the quoted field name when
 * it is empty.
 */
#include "launch/LaunchParameterError.h"

#include <fmt/format.h>

namespace qel {
namespace {

std::string Describe(const std::string& source, const std::string& field, const std::string& reason)
{
    if (field.empty())
        return fmt::format("{}: {}", source, reason);
    return fmt::format("{}: \"{}\" {}", source, field, reason);
}

} // namespace

// Describe reads the three strings for the base class before they are moved into the members.
LaunchParameterError::LaunchParameterError(std::string source, std::string field, std::string reason)
    : std::runtime_error(Describe(source, field, reason)), source_(std::move(source)), field_(std::move(field)),
      reason_(std::move(reason))
{
}

} // namespace qel
