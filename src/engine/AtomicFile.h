// Writes a whole file so that readers see the old file or the new one, never a piece: the bytes
// go to "<file>.tmp", are flushed to the disk, and the temporary file is renamed over the file.
// On failure the temporary file is removed and the old file is left as it was.
#pragma once

#include <filesystem>
#include <string_view>

namespace qel::engine {

// Throws std::system_error (its code the system's errno) naming the file and the system's reason
// (e.g. "No space left on device").
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace qel::engine
