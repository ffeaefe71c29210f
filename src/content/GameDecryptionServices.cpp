/*
 * Answers how a scrambled bundle is to be read: how many leading bytes to skip, or which stream to
 * read through. Both answers draw on the settings, while a memory load is refused with an
 * exception.
 */
#include "content/GameDecryptionServices.h"

#include "content/BundleStream.h"
#include "content/NotImplementedError.h"

namespace qel {

std::uint64_t GameDecryptionServices::LoadFromFileOffset(const assets::DecryptFileInfo&)
{
    return settings_.offset;
}

std::string GameDecryptionServices::LoadFromMemory(const assets::DecryptFileInfo& file)
{
    throw NotImplementedError("GameDecryptionServices.LoadFromMemory: bundle " + file.bundleName +
                              " uses the memory method, which the player does not support");
}

std::unique_ptr<std::istream> GameDecryptionServices::LoadFromStream(const assets::DecryptFileInfo& file)
{
    // Binary mode keeps newline translation from altering the scrambled bytes on platforms that do
    // it.
    return std::make_unique<BundleStream>(file.filePath, std::ios::in | std::ios::binary, settings_.key, ManagedReadBufferSize);
}

} // namespace qel
