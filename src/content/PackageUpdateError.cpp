/*
 * Builds the error's message once, at construction, and keeps the cause as an exception.
 */
#include "content/PackageUpdateError.h"

#include <fmt/format.h>

#include "content/FailureText.h"

namespace qel {

std::string_view StepName(PackageUpdateStep step)
{
    switch (step) {
    case PackageUpdateStep::Version:
        return "version";
    case PackageUpdateStep::Manifest:
        return "manifest";
    case PackageUpdateStep::Download:
        return "download";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

// The base is initialised before the members, so FailureText reads cause before it is moved into
// cause_.
PackageUpdateError::PackageUpdateError(const std::string& packageName, PackageUpdateStep step, int attempts,
                                       std::exception_ptr cause)
    : std::runtime_error(fmt::format("package {}: the {} step failed {} time(s); the last failure: {}", packageName,
                                     StepName(step), attempts, FailureText(cause))),
      step_(step), cause_(std::move(cause))
{
}

} // namespace qel
