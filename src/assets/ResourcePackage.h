// One named content package of the asset-delivery service: initialised in a play mode, it holds
// the active manifest, resolves locations (exact, or without extension), loads assets, sub-assets,
// scenes and raw files from its bundles (or, in editor simulation, straight from the content
// source), and in host mode asks its servers for versions and manifests and makes downloaders.
// Owned by the AssetService; main thread only; handles complete at the next frame boundary.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "assets/BundleDescrambler.h"
#include "assets/LoadHandle.h"
#include "assets/Manifest.h"
#include "assets/PackageDownloader.h"
#include "assets/ShippedFileQuery.h"
#include "assets/VersionFile.h"
#include "engine/AssetResolver.h"
#include "engine/Ed25519.h"
#include "engine/Task.h"
#include "engine/TypeRegistry.h"

namespace qel::assets {

enum class PlayMode { EditorSimulate = 0, Offline = 1, Host = 2 };

struct EditorSimulateParameters {
    std::filesystem::path contentSource;
};
struct OfflineParameters {};
struct HostParameters {
    std::string defaultServer;  // the package's address: base + "/" + package
    std::string fallbackServer; // may be empty
    std::shared_ptr<ShippedFileQuery> shippedQuery; // none: look in the shipped folder
    std::shared_ptr<BundleDescrambler> descrambler; // none: scrambled bundles do not load
    // The publisher's key: a server's version record is used only as a signed release (see
    // ReleaseCheck). None: releases are not verified.
    std::optional<engine::Ed25519::PublicKey> releaseKey;
};
using InitializeParameters = std::variant<EditorSimulateParameters, OfflineParameters, HostParameters>;

struct PackageFolders {
    std::filesystem::path cacheRoot;   // host mode writes only under cacheRoot/<package>
    std::filesystem::path shippedRoot; // shipped content: shippedRoot/<package>/...
};

class ResourcePackage final : public engine::AssetResolver, public std::enable_shared_from_this<ResourcePackage> {
public:
    ResourcePackage(std::string name, PackageFolders folders, const engine::TypeRegistry& registry);

    const std::string& Name() const { return name_; }
    bool IsInitialized() const { return mode_.has_value(); }
    std::optional<PlayMode> Mode() const { return mode_; }
    // None until a manifest is loaded.
    const Manifest* ActiveManifest() const { return manifest_.get(); }
    std::filesystem::path CacheFolder() const { return folders_.cacheRoot / name_; }

    // Faults with AssetError when the mode's content cannot be opened. Host mode starts with
    // the last manifest in the cache (or the shipped one) when there is one.
    engine::Task<void> InitializeAsync(InitializeParameters parameters);
    // Host: asks the main server, then the fallback, for "<package>.version", and remembers the
    // manifest SHA-256 it states for the manifest update. With a release key, the record must be
    // a signed release no older than the last one accepted, else ReleaseRefused.
    engine::Task<std::string> RequestPackageVersionAsync(double timeoutSeconds = 60);
    // Host: loads the manifest of version from the cache, the shipped folder or the servers,
    // keeps it in the cache and makes it the active one. A stored manifest stands in only when
    // its SHA-256 is the one the last version request stated for that version (any, when the
    // server stated none); a damaged cached one is deleted and fetched again. With a release key,
    // only the verified record's version is updated to, and a manifest that does not match it
    // throws ReleaseRefused.
    engine::Task<void> UpdatePackageManifestAsync(std::string version, double timeoutSeconds = 60);
    // Host: a downloader for the active manifest's bundles that neither the cache nor the shipped
    // folder holds with the right size and SHA-256.
    std::unique_ptr<PackageDownloader> CreateDownloader(int maxInFlight, int retries, double timeoutSeconds = 60);
    // Deletes the files of the cache folder that the active manifest does not list.
    engine::Task<void> ClearUnusedCacheFilesAsync();

    [[nodiscard]] AssetHandle LoadAssetAsync(std::string location);
    [[nodiscard]] SubAssetsHandle LoadSubAssetsAsync(std::string location);
    [[nodiscard]] SceneHandle LoadSceneAsync(std::string location);
    [[nodiscard]] RawFileHandle LoadRawFileAsync(std::string location);
    // The file's bytes now, or none when nothing is at the location; throws when it is damaged.
    std::optional<std::string> ReadRawFile(std::string_view location);
    std::vector<std::string> GetAssetPathsByTag(std::string_view tag) const;
    // Drops every loaded asset that no handle (and nothing else) holds.
    void UnloadUnusedAssets();
    // Fails pending loads and cancels downloads' cache use; the package answers nothing after.
    void Shutdown();

    std::shared_ptr<engine::Asset> Load(std::string_view location, std::string_view typeName) override;

private:
    template <class Result, class Build>
    LoadHandle<Result> Schedule(std::string location, Build build);

    // None when the manifest lists nothing at location; throws before a manifest or after shut-down.
    const AssetInfo* Find(std::string_view location) const;
    // The manifest of version in folder and its digest, when it reads, is for that version and
    // (when sha256 is given) has that digest; a damaged one in the cache is deleted.
    std::optional<std::pair<Manifest, std::string>> ReadStoredManifest(const std::filesystem::path& folder, const std::string& version,
                                               const std::string& sha256);
    // Writes a file of the cache folder atomically; a full disk is named as such.
    void WriteCacheFile(const std::string& fileName, std::string_view bytes);
    void RequireMode(PlayMode mode, std::string_view operation) const;
    void Activate(Manifest manifest);
    std::optional<std::string> ReadEntry(const AssetInfo& asset, const std::string& entry);
    std::filesystem::path BundleFile(const BundleInfo& bundle);
    bool HasValidFile(const std::filesystem::path& file, const BundleInfo& bundle);
    std::shared_ptr<engine::Asset> Build(const std::string& entry, std::string bytes);
    std::shared_ptr<engine::Asset> LoadNow(const AssetInfo& asset);
    std::vector<std::string> Servers() const;
    // The highest release serial the cache or the shipped folder records for the package.
    std::uint64_t RecordedSerial() const;
    // Fetches server's signature of stated and verifies it; a transport failure throws AssetError.
    engine::Task<void> VerifyRelease(const std::string& server, const VersionFile& stated, double timeoutSeconds);

    std::string name_;
    PackageFolders folders_;
    const engine::TypeRegistry& registry_;
    std::optional<PlayMode> mode_;
    bool shutDown_ = false;
    std::filesystem::path contentSource_;
    HostParameters host_;
    std::shared_ptr<const Manifest> manifest_;
    std::optional<VersionFile> serverVersion_; // what the last version request read
    std::uint64_t acceptedSerial_ = 0;         // the newest release this cache was brought to
    std::map<std::string, std::shared_ptr<engine::Asset>, std::less<>> loaded_;
    std::set<std::string, std::less<>> loading_; // locations being built, to refuse one that contains itself
    // Files already checked against the manifest: path -> (size, modification time) when checked.
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>, std::less<>> verified_;
};

} // namespace qel::assets
