/*
 * Writes the text to a ".part" file and renames it over the target, so an existing file stays as
 * it was until the new one is complete.
 */
#include "testing/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

namespace qel::testing {

void WriteWholeFile(const std::filesystem::path& file, std::string_view text, std::string_view what)
{
    const std::filesystem::path partial = file.string() + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed so that a late write error shows in the stream state tested next.
        out.flush();
        if (!out)
            throw std::runtime_error(fmt::format("cannot write the {} '{}': {}", what, file.string(), std::strerror(errno)));
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec)
        throw std::runtime_error(fmt::format("cannot write the {} '{}': {}", what, file.string(), ec.message()));
}

} // namespace qel::testing
