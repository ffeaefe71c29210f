// Writes a file of the test layer whole: through a temporary beside it, renamed once complete,
// so that a reader never sees half a report.
#pragma once

#include <filesystem>
#include <string_view>

namespace qel::testing {

// Throws std::runtime_error naming what and the file when it cannot be written.
void WriteWholeFile(const std::filesystem::path& file, std::string_view text, std::string_view what);

} // namespace qel::testing
