// The service that opens bundles the content build marked as scrambled: it gives a stream that
// yields the plain container, and how many leading bytes of that stream to skip before the
// container starts. Supplied by the player (shared by the packages that use it); called on the
// main thread. PlainBundleDescrambler opens the file as it is, for unscrambled content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>

#include "assets/Manifest.h"

namespace qel::assets {

class BundleDescrambler {
public:
    struct Source {
        std::unique_ptr<std::istream> stream;
        std::uint64_t offset = 0;
    };

    virtual ~BundleDescrambler() = default;
    // Throws when the bundle cannot be opened.
    virtual Source Open(const BundleInfo& bundle, const std::filesystem::path& file) = 0;
};

class PlainBundleDescrambler final : public BundleDescrambler {
public:
    Source Open(const BundleInfo& bundle, const std::filesystem::path& file) override;
};

} // namespace qel::assets
