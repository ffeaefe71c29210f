/*
 * Turns a plan into the files a server hands out. Source files are read whole into memory, packed
 * bundle by bundle into containers, scrambled where asked, and hashed. The bundle hashes go into
 * the manifest, the manifest's own hash goes into the version record, and the signature covers
 * that record, so each stage needs the finished bytes of the one before it.
 */
#include "assets/PackageWriter.h"

#include <fstream>
#include <iterator>

#include "assets/AssetError.h"
#include "engine/AtomicFile.h"
#include "engine/Ed25519.h"
#include "assets/BundleFormat.h"
#include "assets/SafeName.h"
#include "assets/Sha256.h"
#include "assets/VersionFile.h"

namespace qel::assets {
namespace {

// Puts the low byte first whatever the machine's own byte order, so a 32-bit 258 becomes the bytes
// 2, 1, 0, 0. The width written is that of T, which is why the calls cast to the exact type the
// container needs.
template <class T>
void PutLittleEndian(std::string& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(file.string() + ": cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteSignature(const std::filesystem::path& file, const VersionFile& record, const std::optional<ReleaseSigning>& signing)
{
    // A first unsigned build has nothing to remove; remove then returns false and does not throw.
    if (!signing) {
        std::filesystem::remove(file);
        return;
    }
    // Zero is the serial an unsigned record carries, and ReleaseCheck refuses it even under a
    // valid signature.
    if (signing->serial == 0)
        throw AssetError("package writer: a signed release needs a serial of 1 or more");
    try {
        engine::WriteFileAtomically(file, engine::Ed25519::SignHex(record.SignedText(), signing->privateKeyPem) + "\n");
    } catch (const engine::Ed25519Error& e) {
        throw AssetError("package writer: " + file.string() + ": " + e.what());
    }
}

} // namespace

std::string BuildBundle(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Everything before the first content byte: the magic and a 4-byte count, then per entry a
    // 4-byte name length, the name and two 8-byte numbers. An entry named "a.txt" adds 4 + 5 + 16
    // = 25. The total is needed first because the stored offsets count from the start of the
    // container.
    std::uint64_t indexSize = bundle_format::Magic.size() + 4;
    for (const auto& [name, bytes] : entries)
        indexSize += 4 + name.size() + 16;
    std::string out(bundle_format::Magic);
    PutLittleEndian(out, static_cast<std::uint32_t>(entries.size()));
    std::uint64_t offset = indexSize;
    for (const auto& [name, bytes] : entries) {
        PutLittleEndian(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        PutLittleEndian(out, offset);
        PutLittleEndian(out, static_cast<std::uint64_t>(bytes.size()));
        offset += bytes.size();
    }
    // Contents follow in index order with no padding, as the running offset assumed.
    for (const auto& entry : entries)
        out += entry.second;
    return out;
}

Manifest WritePackage(const PackagePlan& plan, std::string_view version, const std::filesystem::path& output,
                      const BundleScrambler& scrambler, const std::optional<ReleaseSigning>& signing)
{
    RequireSafeFileName(plan.package, "package name", "package writer");
    RequireSafeFileName(version, "version", "package writer");
    const auto folder = output / plan.package;
    std::filesystem::create_directories(folder);
    std::vector<BundleInfo> bundles;
    std::vector<AssetInfo> assets;
    for (const auto& bundle : plan.bundles) {
        RequireSafeFileName(bundle.name, "bundle name", "package writer");
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& file : bundle.files) {
            entries.emplace_back(file.location, ReadWhole(file.source));
            AssetInfo asset{file.location, bundle.name, file.tags, {}};
            for (const auto& [name, source] : file.subAssets) {
                entries.emplace_back(Manifest::SubAssetEntry(file.location, name), ReadWhole(source));
                asset.subAssets.push_back(name);
            }
            assets.push_back(std::move(asset));
        }
        std::string container = BuildBundle(entries);
        if (bundle.scramble != BundleScramble::None) {
            if (!scrambler)
                throw AssetError("package writer: bundle " + bundle.name + " is marked scrambled but no scrambler was given");
            container = scrambler(bundle.name, bundle.scramble, std::move(container));
        }
        engine::WriteFileAtomically(folder / bundle.name, container);
        // Size and digest describe the container after scrambling, so a downloaded file can be
        // checked as it lies on disk.
        bundles.push_back({bundle.name, container.size(), Sha256::Of(container), bundle.scramble});
    }
    Manifest manifest(plan.package, std::string(version), std::move(bundles), std::move(assets), "package writer");
    const std::string text = manifest.ToText();
    engine::WriteFileAtomically(folder / ManifestFileName(plan.package, version), text);
    const VersionFile record{std::string(version), Sha256::Of(text), signing ? signing->serial : 0};
    WriteSignature(folder / SignatureFileName(plan.package), record, signing);
    // Last, so that a server never names a version whose manifest (or signature) is not there yet.
    engine::WriteFileAtomically(folder / VersionFileName(plan.package), record.ToText());
    return manifest;
}

} // namespace qel::assets
