/*
 * Opens a bundle file as a binary stream with a leading offset of 0, or throws AssetError naming
 * the bundle and the path.
 */
#include "assets/BundleDescrambler.h"

#include <fstream>

#include "assets/AssetError.h"

namespace qel::assets {

BundleDescrambler::Source PlainBundleDescrambler::Open(const BundleInfo& bundle, const std::filesystem::path& file)
{
    auto stream = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*stream)
        throw AssetError("bundle " + bundle.name + ": cannot open " + file.string());
    return {std::move(stream), 0};
}

} // namespace qel::assets
