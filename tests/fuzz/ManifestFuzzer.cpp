// Feeds arbitrary text to the manifest reader and the version-file reader: each either refuses
// it with an AssetError or reads it, and a manifest that reads writes a text that reads back the
// same. Any other exception, a crash or a leak is a fault.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "assets/AssetError.h"
#include "assets/Manifest.h"
#include "assets/VersionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto manifest = qel::assets::Manifest::Parse(text, "fuzz");
        const std::string written = manifest.ToText();
        if (qel::assets::Manifest::Parse(written, "written").ToText() != written) {
            std::fprintf(stderr, "manifest fault: a written manifest does not read back the same\n");
            std::abort();
        }
    } catch (const qel::assets::AssetError&) {
    }
    try {
        const auto file = qel::assets::VersionFile::Parse(text, "fuzz");
        if (qel::assets::VersionFile::Parse(file.ToText(), "written").version != file.version) {
            std::fprintf(stderr, "version file fault: a written version file does not read back the same\n");
            std::abort();
        }
    } catch (const qel::assets::AssetError&) {
    }
    return 0;
}
