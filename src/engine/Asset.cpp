/*
 * Names an asset as it is built, and shows a text asset's bytes as a view into its own string,
 * valid only while the asset lives.
 */
#include "engine/Asset.h"

namespace qel::engine {

Asset::Asset(std::string name)
{
    set_name(std::move(name));
}

TextAsset::TextAsset(std::string name, std::string content) : Asset(std::move(name)), content_(std::move(content)) {}

std::span<const std::byte> TextAsset::get_bytes() const
{
    return std::as_bytes(std::span(content_));
}

} // namespace qel::engine
