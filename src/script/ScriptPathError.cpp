/*
 * Builds the message scripts see and keeps the original path beside it.
 */
#include "script/ScriptPathError.h"

#include <fmt/format.h>

namespace qel {

// The base is initialized first, so the message is formatted before path is moved from.
ScriptPathError::ScriptPathError(const std::string& operation, std::string path, const std::string& resolved,
                                 const std::string& allowed)
    : std::runtime_error(fmt::format("{}: the path \"{}\" (leading to \"{}\") is outside the data folder \"{}\"; "
                                     "scripts may use files only there",
                                     operation, path, resolved, allowed)),
      path_(std::move(path))
{
}

} // namespace qel
