// A file operation that a script asked for on a path outside the folders scripts may use. Carries
// the operation, the path as the script gave it and where it leads. Raised to the script as an
// ordinary script error; nothing of the operation has run.
#pragma once

#include <stdexcept>
#include <string>

namespace qel {

class ScriptPathError : public std::runtime_error {
public:
    ScriptPathError(const std::string& operation, std::string path, const std::string& resolved,
                    const std::string& allowed);

    // The path as the script gave it.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace qel
