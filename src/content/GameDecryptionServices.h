// The player's de-scrambling service for bundles the content build scrambled, plugged into every
// package opened in host mode. Offset bundles are read past their filler bytes, stream bundles
// through a BundleStream; the memory method is not supported. Its settings must equal those the
// content was built with (qel-pack). Owned by the packages that use it; main thread.
#pragma once

#include "assets/BundleDescrambler.h"
#include "content/ScrambleSettings.h"

namespace qel {

class GameDecryptionServices final : public assets::BundleDescrambler {
public:
    explicit GameDecryptionServices(ScrambleSettings settings = {}) : settings_(settings) {}

    static constexpr std::size_t ManagedReadBufferSize = 1024;

    std::uint64_t LoadFromFileOffset(const assets::DecryptFileInfo& file) override;
    // Throws NotImplementedError.
    std::string LoadFromMemory(const assets::DecryptFileInfo& file) override;
    std::unique_ptr<std::istream> LoadFromStream(const assets::DecryptFileInfo& file) override;
    std::size_t GetManagedReadBufferSize() override { return ManagedReadBufferSize; }

private:
    ScrambleSettings settings_;
};

} // namespace qel
