/*
 * Builds the exception's text from a reason and an optional byte position, so a reason with
 * position 12 ends in "(error at byte 12)".
 */
#include "launch/BoundedJsonError.h"

#include <fmt/format.h>

namespace qel {
namespace {

std::string Describe(const std::string& reason, const std::optional<std::size_t>& position)
{
    return position ? fmt::format("{} (error at byte {})", reason, *position) : reason;
}

} // namespace

// The base class is built first, so Describe reads reason before it is moved into reason_.
BoundedJsonError::BoundedJsonError(std::string reason, std::optional<std::size_t> position)
    : std::runtime_error(Describe(reason, position)), reason_(std::move(reason)), position_(position)
{
}

} // namespace qel
