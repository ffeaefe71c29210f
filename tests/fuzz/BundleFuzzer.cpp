// Feeds arbitrary bytes to the bundle reader as a plain container and, through the player's
// de-scrambling service, as an offset- or stream-scrambled bundle file; then reads an entry named
// by the input. Each either refuses the bundle with an AssetError or reads it; reading never
// allocates more than the bundle holds. Any other exception, a crash or a leak is a fault.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "assets/AssetError.h"
#include "assets/BundleReader.h"
#include "content/GameDecryptionServices.h"

namespace {

// Scrambled bundles are read from a file, as the player reads them.
const std::string& BundleFile()
{
    static const std::string file = "/tmp/qel-bundle-fuzzer-" + std::to_string(::getpid()) + ".bundle";
    return file;
}

std::unique_ptr<qel::assets::BundleReader> Open(int method, const std::string& bytes)
{
    if (method == 0)
        return std::make_unique<qel::assets::BundleReader>(std::make_unique<std::istringstream>(bytes), 0, "fuzz");
    std::ofstream(BundleFile(), std::ios::binary | std::ios::trunc) << bytes;
    qel::GameDecryptionServices services;
    const qel::assets::DecryptFileInfo info{"fuzz.bundle", BundleFile()};
    if (method == 1)
        return std::make_unique<qel::assets::BundleReader>(std::make_unique<std::ifstream>(BundleFile(), std::ios::binary),
                                                           services.LoadFromFileOffset(info), "fuzz");
    return std::make_unique<qel::assets::BundleReader>(services.LoadFromStream(info), 0, "fuzz",
                                                       services.GetManagedReadBufferSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int method = input.ConsumeIntegralInRange(0, 2);
    const std::string entry = input.ConsumeRandomLengthString(64);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    try {
        auto reader = Open(method, bytes);
        if (const auto read = reader->Read(entry); read && read->size() > bytes.size())
            std::abort();
    } catch (const qel::assets::AssetError&) {
    }
    return 0;
}
