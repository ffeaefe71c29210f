/*
 * Turns loaded content into table input, either raw bytes from a named package or JSON parsed from
 * a main-package text asset, and reports absence by throwing.
 */
#include "config/TableEntry.h"

#include <stdexcept>

#include "content/AssetProxy.h"
#include "engine/Asset.h"

namespace qel {

engine::Task<ByteBuffer> TableEntry::LoadBytesBuf(std::string fileName, std::string package)
{
    const std::optional<assets::RawFileHandle> handle = co_await AssetProxy::GetRawFileAsyncWithPackage(fileName, package);
    // An unknown package (no handle) and a file without bytes both end as a null pointer, so one
    // check covers the two.
    const std::string* bytes = handle ? handle->Get() : nullptr;
    if (!bytes)
        throw std::runtime_error("TableEntry: no table file " + fileName + " in package " + package);
    // Copies the bytes, so the buffer does not depend on the handle, which ends with this
    // coroutine.
    co_return ByteBuffer(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

engine::Task<nlohmann::json> TableEntry::LoadJsonBuf(std::string fileName)
{
    const assets::AssetHandle handle = co_await AssetProxy::LoadAssetAsync(AssetProxy::GetFormatResPath(fileName, AssetResType::Config));
    const auto text = AssetProxy::GetAsset<engine::TextAsset>(handle);
    if (!text)
        throw std::runtime_error("TableEntry: no JSON table Config/" + fileName + " in the main package");
    co_return nlohmann::json::parse(text->get_text());
}

} // namespace qel
