// The service that opens bundles the content build scrambled. By the bundle's scramble method the
// package asks it for the number of leading filler bytes to skip (offset), for a stream that yields
// the plain container (stream), or for the plain container itself (memory); for streams it also
// asks how large a piece to read at a time. Supplied by the player and shared by the packages that
// use it; called on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

namespace qel::assets {

struct DecryptFileInfo {
    std::string bundleName;
    std::filesystem::path filePath;
};

class BundleDescrambler {
public:
    virtual ~BundleDescrambler() = default;
    // Each throws when it cannot open the bundle (or does not support the method).
    virtual std::uint64_t LoadFromFileOffset(const DecryptFileInfo& file) = 0;
    virtual std::string LoadFromMemory(const DecryptFileInfo& file) = 0;
    virtual std::unique_ptr<std::istream> LoadFromStream(const DecryptFileInfo& file) = 0;
    virtual std::size_t GetManagedReadBufferSize() = 0;
};

} // namespace qel::assets
