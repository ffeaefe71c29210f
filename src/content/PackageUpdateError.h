// The failure of a package update that has used up its tries: which package, which step, how
// many attempts, and the last attempt's own failure (kept as the exception itself).
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qel {

enum class PackageUpdateStep { Version, Manifest, Download };

// "version", "manifest" or "download".
std::string_view StepName(PackageUpdateStep step);

class PackageUpdateError : public std::runtime_error {
public:
    PackageUpdateError(const std::string& packageName, PackageUpdateStep step, int attempts, std::exception_ptr cause);

    PackageUpdateStep Step() const { return step_; }
    const std::exception_ptr& Cause() const { return cause_; }

private:
    PackageUpdateStep step_;
    std::exception_ptr cause_;
};

} // namespace qel
