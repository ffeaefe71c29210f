/*
 * Loads a package's assets by location in one of three modes and, in host mode, keeps a local
 * cache in step with a server. InitializeAsync chooses the mode and the first manifest; a version
 * request, a manifest update and a downloader then bring the cache up to date. A load looks its
 * location up in the current manifest, finds a bundle file that matches, reads the entry and
 * builds the asset. The loads that return a handle do this in a job posted to the main thread,
 * while Load and ReadRawFile do it within the call.
 */
#include "assets/ResourcePackage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "assets/AssetBuilders.h"
#include "assets/AssetError.h"
#include "engine/AtomicFile.h"
#include "assets/BundleReader.h"
#include "assets/PackagePlan.h"
#include "assets/ReleaseCheck.h"
#include "assets/SafeName.h"
#include "assets/Sha256.h"
#include "assets/StorageSpace.h"
#include "assets/VersionFile.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/web/WebRequest.h"

namespace qel::assets {

namespace fs = std::filesystem;
using engine::Task;

namespace {

// The in-memory version of a package read straight from a content source.
constexpr std::string_view SimulatedVersion = "simulate";
constexpr std::string_view NoDigest = "0000000000000000000000000000000000000000000000000000000000000000";

// The file's bytes, none when it cannot be opened; throws when it holds more than maxBytes.
std::optional<std::string> ReadFile(const fs::path& file, std::size_t maxBytes = SIZE_MAX)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[64 * 1024];
    // The last read usually comes up short and fails, yet its bytes are in the buffer, and gcount
    // lets them through. A file of 70000 bytes gives 65536, then 4464, then 0, which ends the
    // loop. The limit is tested before appending, so text does not grow beyond maxBytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (text.size() + static_cast<std::size_t>(in.gcount()) > maxBytes)
            throw AssetError(file.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

// None means that the file could not be opened. A record over the size limit throws instead, so
// callers can tell the two apart.
std::optional<VersionFile> ReadVersionFile(const fs::path& file)
{
    const auto text = ReadFile(file, VersionFile::MaxBytes);
    if (!text)
        return std::nullopt;
    return VersionFile::Parse(*text, file.string());
}

Manifest SimulatedManifest(const PackagePlan& plan, const std::string& origin)
{
    std::vector<BundleInfo> bundles;
    std::vector<AssetInfo> assets;
    for (const auto& bundle : plan.bundles) {
        // Size and digest carry no information here: in editor simulation ReadEntry reads from the
        // content source before it would look for a bundle file.
        bundles.push_back({bundle.name, 0, std::string(NoDigest), BundleScramble::None});
        for (const auto& file : bundle.files) {
            AssetInfo asset{file.location, bundle.name, file.tags, {}};
            for (const auto& sub : file.subAssets)
                asset.subAssets.push_back(sub.first);
            assets.push_back(std::move(asset));
        }
    }
    return Manifest(plan.package, std::string(SimulatedVersion), std::move(bundles), std::move(assets), origin);
}

std::unique_ptr<std::istream> OpenFile(const fs::path& file, const BundleInfo& bundle)
{
    auto stream = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*stream)
        throw AssetError("bundle " + bundle.name + ": cannot open " + file.string());
    return stream;
}

} // namespace

ResourcePackage::ResourcePackage(std::string name, PackageFolders folders, const engine::TypeRegistry& registry)
    : name_(std::move(name)), folders_(std::move(folders)), registry_(registry)
{
    // The name is later joined into paths and URLs without another check, so a bad one is refused
    // before the package exists.
    RequireSafeFileName(name_, "package name", "asset service");
}

void ResourcePackage::RequireMode(PlayMode mode, std::string_view operation) const
{
    if (shutDown_)
        throw AssetError("package " + name_ + ": " + std::string(operation) + " after shut-down");
    // mode_ is empty until InitializeAsync sets it, and an empty optional differs from every mode,
    // so a package not yet initialised fails here as well.
    if (mode_ != mode)
        throw AssetError("package " + name_ + ": " + std::string(operation) + " needs host mode and an initialised package");
}

// Replaces the shared pointer instead of changing the manifest in place, so whoever still holds
// the old one keeps it intact. A manifest for another package throws before anything changes.
void ResourcePackage::Activate(Manifest manifest)
{
    if (manifest.Package() != name_)
        throw AssetError("package " + name_ + ": the manifest is for package " + manifest.Package());
    manifest_ = std::make_shared<const Manifest>(std::move(manifest));
}

// Once mode_ is set, a second call is refused. The editor and offline branches set it last, so
// after a failure there the call can be repeated. Host mode sets it before looking for a stored
// manifest and can end without one; loads then throw until an update has activated a manifest.
Task<void> ResourcePackage::InitializeAsync(InitializeParameters parameters)
{
    if (mode_)
        throw AssetError("package " + name_ + ": already initialised");
    if (auto* editor = std::get_if<EditorSimulateParameters>(&parameters)) {
        contentSource_ = editor->contentSource;
        Activate(SimulatedManifest(ReadPackagePlan(contentSource_, name_), (contentSource_ / "packages.json").string()));
        mode_ = PlayMode::EditorSimulate;
        co_return;
    }
    const fs::path shipped = folders_.shippedRoot / name_;
    if (std::holds_alternative<OfflineParameters>(parameters)) {
        const auto stated = ReadVersionFile(shipped / VersionFileName(name_));
        if (!stated)
            throw AssetError("package " + name_ + ": no " + VersionFileName(name_) + " in " + shipped.string());
        const auto manifestFile = shipped / ManifestFileName(name_, stated->version);
        const auto text = ReadFile(manifestFile, Manifest::MaxBytes);
        if (!text)
            throw AssetError("package " + name_ + ": cannot read " + manifestFile.string());
        Activate(Manifest::Parse(*text, manifestFile.string()));
        mode_ = PlayMode::Offline;
        co_return;
    }
    host_ = std::get<HostParameters>(std::move(parameters));
    if (host_.defaultServer.empty())
        throw AssetError("package " + name_ + ": host mode needs a server address");
    if (!host_.shippedQuery)
        host_.shippedQuery = std::make_shared<FolderShippedFileQuery>(folders_.shippedRoot);
    fs::create_directories(CacheFolder());
    mode_ = PlayMode::Host;
    // Read before any request can run, so that, with a release key set, the first server record is
    // already measured against what the cache and the shipped folder have recorded.
    acceptedSerial_ = RecordedSerial();
    // Start from the last manifest this cache was brought to, else the shipped one.
    for (const auto& folder : {CacheFolder(), shipped}) {
        // A bad record in one folder is logged and passed over, so that the shipped folder still
        // gets its turn after a damaged cache.
        try {
            const auto stated = ReadVersionFile(folder / VersionFileName(name_));
            if (!stated)
                continue;
            if (auto stored = ReadStoredManifest(folder, stated->version, stated->manifestSha256)) {
                Activate(std::move(stored->first));
                break;
            }
        } catch (const AssetError& e) {
            engine::Log::Warning("package {}: ignoring a stored manifest: {}", name_, e.what());
        }
    }
}

// Returns the manifest with the digest of its text, which an update then writes into the cached
// version record. An empty sha256 means that no digest is known, and that comparison is skipped.
// No AssetError leaves this method; a file that cannot be used gives none, and the caller goes on
// to its next source.
std::optional<std::pair<Manifest, std::string>> ResourcePackage::ReadStoredManifest(const fs::path& folder,
                                                                                    const std::string& version,
                                                                                    const std::string& sha256)
{
    const fs::path file = folder / ManifestFileName(name_, version);
    try {
        const auto text = ReadFile(file, Manifest::MaxBytes);
        if (!text)
            return std::nullopt;
        const std::string digest = Sha256::Of(*text);
        // Another build of the same version is a sound file that merely does not fit, so this
        // returns instead of throwing: the handler below would delete it from the cache.
        if (!sha256.empty() && digest != sha256) {
            engine::Log::Info("package {}: {} is another build of version {} than the stated one", name_, file.string(), version);
            return std::nullopt;
        }
        Manifest manifest = Manifest::Parse(*text, file.string());
        if (manifest.Version() != version)
            throw AssetError(file.string() + ": the manifest is for version " + manifest.Version());
        return std::pair{std::move(manifest), digest};
    } catch (const AssetError& e) {
        // A damaged manifest in the cache is fetched again; the shipped folder is only skipped.
        std::error_code ignored;
        // remove returns false when it deleted nothing, so the log claims a deletion only when one
        // took place.
        if (folder == CacheFolder() && fs::remove(file, ignored))
            engine::Log::Warning("package {}: deleted the damaged cached manifest: {}", name_, e.what());
        else
            engine::Log::Warning("package {}: ignoring a stored manifest: {}", name_, e.what());
        return std::nullopt;
    }
}

// Gives the higher serial of the two records, or 0 when neither can be read. With 5 in the cache
// and 7 shipped the result is 7, so newer shipped content raises the limit even though the cache
// is older.
std::uint64_t ResourcePackage::RecordedSerial() const
{
    std::uint64_t serial = 0;
    for (const auto& folder : {CacheFolder(), folders_.shippedRoot / name_}) {
        try {
            if (const auto stated = ReadVersionFile(folder / VersionFileName(name_)))
                serial = std::max(serial, stated->serial);
        } catch (const AssetError&) {
            // Logged where the folder's manifest is read.
        }
    }
    return serial;
}

Task<void> ResourcePackage::VerifyRelease(const std::string& server, const VersionFile& stated, double timeoutSeconds)
{
    const auto url = server + "/" + SignatureFileName(name_);
    auto result = co_await engine::WebRequest::Get(url).SetTimeout(timeoutSeconds).SetMaxBodySize(VersionFile::MaxBytes).Send();
    // A 404 is a real answer: the server has no signature, and Verify turns that into a refusal.
    // Other failures throw a plain AssetError, after which the version request tries the next
    // server.
    if (!result.Succeeded() && result.statusCode != 404)
        throw AssetError(url + ": " + result.Describe());
    const auto signature = result.Succeeded() ? std::optional<std::string>(std::move(result.body)) : std::nullopt;
    ReleaseCheck::Verify(stated, server + "/" + VersionFileName(name_), signature, url, *host_.releaseKey, acceptedSerial_);
    engine::Log::Info("package {}: release {} (version {}) is signed by the configured publisher", name_, stated.serial,
                      stated.version);
}

// Callers try the list in order, so the default server comes first. A fallback equal to it is left
// out, or the same failing address would be asked twice.
std::vector<std::string> ResourcePackage::Servers() const
{
    std::vector<std::string> servers{host_.defaultServer};
    if (!host_.fallbackServer.empty() && host_.fallbackServer != host_.defaultServer)
        servers.push_back(host_.fallbackServer);
    return servers;
}

Task<std::string> ResourcePackage::RequestPackageVersionAsync(double timeoutSeconds)
{
    RequireMode(PlayMode::Host, "version request");
    std::string failures;
    for (const auto& server : Servers()) {
        const auto url = server + "/" + VersionFileName(name_);
        auto result =
            co_await engine::WebRequest::Get(url).SetTimeout(timeoutSeconds).SetMaxBodySize(VersionFile::MaxBytes).Send();
        if (result.Succeeded()) {
            VersionFile stated = VersionFile::Parse(result.body, url);
            if (host_.releaseKey) {
                // A refusal ends the whole request, while other trouble with the signature moves
                // on to the next server. ReleaseRefused is itself an AssetError, so its handler
                // must stand first or the second one would catch it.
                try {
                    co_await VerifyRelease(server, stated, timeoutSeconds);
                } catch (const ReleaseRefused&) {
                    throw;
                } catch (const AssetError& e) {
                    failures += (failures.empty() ? "" : "; ") + std::string(e.what());
                    continue;
                }
            } else if (stated.manifestSha256.empty())
                engine::Log::Warning("package {}: {} states no manifest SHA-256; a stored manifest of version {} is used "
                                     "unchecked", name_, url, stated.version);
            // With a release key set, this is reached only after verification.
            // UpdatePackageManifestAsync relies on that when it takes the expected digest and the
            // serial from here.
            serverVersion_ = stated;
            co_return stated.version;
        }
        failures += (failures.empty() ? "" : "; ") + url + ": " + result.Describe();
    }
    throw AssetError("package " + name_ + ": version request failed: " + failures);
}

Task<void> ResourcePackage::UpdatePackageManifestAsync(std::string version, double timeoutSeconds)
{
    RequireMode(PlayMode::Host, "manifest update");
    // The version comes from the caller and becomes part of a file name and a URL, so it is
    // checked before either is built.
    RequireSafeFileName(version, "version", "package " + name_);
    const auto fileName = ManifestFileName(name_, version);
    // The server's record of this version, when the last version request read it.
    const bool stated = serverVersion_ && serverVersion_->version == version;
    // With a key set, only the version that the last successful request verified can be installed.
    // Without one, any other version goes on with an empty digest, which matches every manifest,
    // and serial 0.
    if (host_.releaseKey && !stated)
        throw ReleaseRefused("package " + name_ + ": version " + version + " has no verified release record");
    const std::string expected = stated ? serverVersion_->manifestSha256 : "";
    const std::uint64_t serial = stated ? serverVersion_->serial : 0;
    // Records the manifest just activated, so that the next start begins from it. After a download
    // this runs once the manifest file is stored, so a crash in between leaves the older record in
    // force. Taking the maximum keeps acceptedSerial_ from falling when an update carries serial
    // 0.
    const auto remember = [this, &version, serial](const std::string& sha256) {
        WriteCacheFile(VersionFileName(name_), VersionFile{version, sha256, serial}.ToText());
        acceptedSerial_ = std::max(acceptedSerial_, serial);
    };
    // A stored manifest that fits makes a server request needless; the cache is tried before the
    // shipped folder.
    for (const auto& folder : {CacheFolder(), folders_.shippedRoot / name_}) {
        if (auto stored = ReadStoredManifest(folder, version, expected)) {
            Activate(std::move(stored->first));
            remember(stored->second);
            co_return;
        }
    }
    std::string failures;
    for (const auto& server : Servers()) {
        const auto url = server + "/" + fileName;
        auto result =
            co_await engine::WebRequest::Get(url).SetTimeout(timeoutSeconds).SetMaxBodySize(Manifest::MaxBytes).Send();
        if (!result.Succeeded()) {
            failures += (failures.empty() ? "" : "; ") + url + ": " + result.Describe();
            continue;
        }
        const std::string digest = Sha256::Of(result.body);
        // With a key set, the expected digest was signed, so a manifest that differs ends the
        // update. Without one, the mismatch is noted among the failures and the next server is
        // asked.
        if (!expected.empty() && digest != expected) {
            if (host_.releaseKey)
                throw ReleaseRefused(url + ": the manifest does not match its signed release record (SHA-256 " + digest +
                                     ", signed " + expected + ")");
            failures += (failures.empty() ? "" : "; ") + url + ": its SHA-256 is not the one " + VersionFileName(name_) + " states";
            continue;
        }
        Manifest manifest = Manifest::Parse(result.body, url);
        if (manifest.Version() != version)
            throw AssetError(url + ": the manifest is for version " + manifest.Version());
        // Stored before it becomes current: if the disk refuses, WriteCacheFile throws, and both
        // the active manifest and the version record stay as they were.
        WriteCacheFile(fileName, result.body);
        Activate(std::move(manifest));
        remember(digest);
        co_return;
    }
    throw AssetError("package " + name_ + ": manifest " + fileName + " could not be fetched: " + failures);
}

void ResourcePackage::WriteCacheFile(const std::string& fileName, std::string_view bytes)
{
    // Callers of this class handle AssetError, so the system error is turned into one. A full disk
    // is also logged, and its message starts with OutOfSpaceText.
    try {
        engine::WriteFileAtomically(CacheFolder() / fileName, bytes);
    } catch (const std::system_error& e) {
        if (IsOutOfSpace(e.code().value())) {
            engine::Log::Error("package {}: {}: {}", name_, OutOfSpaceText, e.what());
            throw AssetError(std::string(OutOfSpaceText) + ": " + e.what());
        }
        throw AssetError(std::string("package ") + name_ + ": " + e.what());
    }
}

// Asks the cheap questions first: the size, then a remembered result, and only then a SHA-256 over
// the whole file. A remembered result counts while size and write time are unchanged, which spares
// hashing the bundle again for each entry read from it. The digest is part of the key because a
// new manifest may want other bytes under the same file name.
bool ResourcePackage::HasValidFile(const fs::path& file, const BundleInfo& bundle)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || size != bundle.size)
        return false;
    // Taken before hashing, so that a write during the hashing shows up as a different time at the
    // next call.
    const auto stamp = fs::last_write_time(file, error);
    const auto key = file.string() + "\n" + bundle.sha256;
    if (auto known = verified_.find(key); known != verified_.end() && known->second == std::pair{size, stamp})
        return true;
    if (Sha256::OfFile(file) != bundle.sha256)
        return false;
    // Only a match is remembered; a file of the right size with wrong bytes is hashed again each
    // time.
    verified_.insert_or_assign(key, std::pair{size, stamp});
    return true;
}

std::unique_ptr<PackageDownloader> ResourcePackage::CreateDownloader(int maxInFlight, int retries, double timeoutSeconds)
{
    RequireMode(PlayMode::Host, "downloader");
    if (!manifest_)
        throw AssetError("package " + name_ + ": no manifest is loaded");
    DownloadPlan plan{CacheFolder(), Servers(), {}, maxInFlight, retries, timeoutSeconds};
    for (const auto& bundle : manifest_->Bundles()) {
        // IsShipped comes first because the file check may have to hash a large bundle. A shipped
        // file of another build fails that check and is treated like a bundle that was not
        // shipped, so it is downloaded unless the cache has the right one.
        const bool shipped = host_.shippedQuery->IsShipped(name_, bundle.name) &&
                             HasValidFile(folders_.shippedRoot / name_ / bundle.name, bundle);
        if (!shipped && !HasValidFile(CacheFolder() / bundle.name, bundle))
            plan.files.push_back(bundle);
    }
    return std::make_unique<PackageDownloader>(std::move(plan));
}

Task<void> ResourcePackage::ClearUnusedCacheFilesAsync()
{
    RequireMode(PlayMode::Host, "cache clearing");
    if (!manifest_)
        throw AssetError("package " + name_ + ": no manifest is loaded");
    // A part file is judged by its bundle, so that an interrupted download can still be resumed:
    // "ui.part" loses its last 5 characters and is looked up as "ui". It goes once the manifest no
    // longer lists that bundle.
    auto keep = [this](const std::string& file) {
        if (file == VersionFileName(name_) || file == ManifestFileName(name_, manifest_->Version()))
            return true;
        const auto bundle = file.ends_with(".part") ? file.substr(0, file.size() - 5) : file;
        return manifest_->FindBundle(bundle) != nullptr;
    };
    std::error_code error;
    // If the folder cannot be opened, the error overload gives an end iterator, and the loop has
    // nothing to do.
    for (const auto& entry : fs::directory_iterator(CacheFolder(), error)) {
        const auto file = entry.path().filename().string();
        if (entry.is_regular_file() && !keep(file)) {
            fs::remove(entry.path(), error);
            engine::Log::Info("package {}: removed unused cache file {}", name_, file);
        }
    }
    co_return;
}

// Loading too early or too late throws. A location that the manifest does not list is no error
// here: it comes back as null, and callers pass on an empty result.
const AssetInfo* ResourcePackage::Find(std::string_view location) const
{
    if (shutDown_)
        throw AssetError("package " + name_ + ": load of " + std::string(location) + " after shut-down");
    if (!manifest_)
        throw AssetError("package " + name_ + ": load of " + std::string(location) + " before a manifest is loaded");
    return manifest_->Find(location);
}

fs::path ResourcePackage::BundleFile(const BundleInfo& bundle)
{
    // Offline mode has the shipped folder as its one source. In host mode the cache is asked
    // first, and both places go through the same HasValidFile that CreateDownloader uses, so a
    // bundle it left out of its plan is found here while the files stay unchanged.
    if (mode_ == PlayMode::Offline)
        return folders_.shippedRoot / name_ / bundle.name;
    // A cached file of another build of the bundle (same name, same version string) is not used.
    const auto cached = CacheFolder() / bundle.name;
    if (HasValidFile(cached, bundle))
        return cached;
    const auto shipped = folders_.shippedRoot / name_ / bundle.name;
    if (host_.shippedQuery->IsShipped(name_, bundle.name) && HasValidFile(shipped, bundle))
        return shipped;
    throw AssetError("package " + name_ + ": bundle " + bundle.name + " is not downloaded");
}

std::optional<std::string> ResourcePackage::ReadEntry(const AssetInfo& asset, const std::string& entry)
{
    if (mode_ == PlayMode::EditorSimulate)
        return ReadFile(contentSource_ / entry);
    const BundleInfo& bundle = *manifest_->FindBundle(asset.bundle);
    const auto file = BundleFile(bundle);
    if (bundle.scramble == BundleScramble::None)
        return BundleReader(OpenFile(file, bundle), 0, file.string()).Read(entry);
    if (!host_.descrambler)
        throw AssetError("package " + name_ + ": bundle " + bundle.name + " is scrambled and no de-scrambling service is set");
    BundleDescrambler& descrambler = *host_.descrambler;
    const DecryptFileInfo info{bundle.name, file};
    // The methods differ in what the service hands back: Offset a start position within the
    // ordinary file, Stream a stream with its own buffer size, Memory the container's bytes, which
    // are wrapped in a stream. BundleReader then reads the entry in the same way. None has already
    // returned above, and a value outside the enumeration reaches the throw.
    switch (bundle.scramble) {
    case BundleScramble::Offset:
        return BundleReader(OpenFile(file, bundle), descrambler.LoadFromFileOffset(info), file.string()).Read(entry);
    case BundleScramble::Stream:
        return BundleReader(descrambler.LoadFromStream(info), 0, file.string(), descrambler.GetManagedReadBufferSize())
            .Read(entry);
    case BundleScramble::Memory:
        return BundleReader(std::make_unique<std::istringstream>(descrambler.LoadFromMemory(info)), 0, file.string())
            .Read(entry);
    case BundleScramble::None:
        break;
    }
    throw AssetError("package " + name_ + ": bundle " + bundle.name + " has an unknown scramble method");
}

// The package passes itself along, so a build can ask for further assets and enter LoadNow again
// before the outer call has finished.
std::shared_ptr<engine::Asset> ResourcePackage::Build(const std::string& entry, std::string bytes)
{
    return AssetBuilders::Build({name_, registry_, *this}, entry, std::move(bytes));
}

// Callers share one object per location for as long as it stays in loaded_. An asset is entered
// only after its build succeeded, so a failed load leaves nothing behind and the next call starts
// afresh.
std::shared_ptr<engine::Asset> ResourcePackage::LoadNow(const AssetInfo& asset)
{
    if (auto known = loaded_.find(asset.location); known != loaded_.end())
        return known->second;
    auto bytes = ReadEntry(asset, asset.location);
    if (!bytes)
        throw AssetError("package " + name_ + ": " + asset.location + " is missing from bundle " + asset.bundle);
    // A template or timeline naming itself through its asset fields would load for ever.
    if (!loading_.insert(asset.location).second)
        throw AssetError("package " + name_ + ": " + asset.location + " contains itself through its asset fields");
    // Takes the location out of loading_ on every way out, also when Build throws; otherwise the
    // next try would be reported as a cycle. If A names B and B names A, loading A marks A, then
    // B, and the second request for A throws. That inner call never reaches this guard, so the
    // outer mark stays until the outer call ends.
    struct Loaded {
        std::set<std::string, std::less<>>& loading;
        const std::string& location;
        ~Loaded() { loading.erase(location); }
    } loaded{loading_, asset.location};
    auto built = Build(asset.location, std::move(*bytes));
    loaded_.emplace(asset.location, built);
    return built;
}

// The common path of the loads that return a handle. The posted job completes the handle with the
// built value or, for an unknown location, with nothing; an exception fails it with its text.
// Callbacks can therefore simply throw.
template <class Result, class BuildResult>
LoadHandle<Result> ResourcePackage::Schedule(std::string location, BuildResult build)
{
    LoadHandle<Result> handle;
    // A waiting job must not keep a dropped package alive, hence the weak pointer. The package has
    // to be owned by a shared_ptr, or the job will find it gone.
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    engine::MainThread::Post([self, handle, location = std::move(location), build]() mutable {
        auto package = self.lock();
        try {
            if (!package)
                throw AssetError("load of " + location + ": the package is gone");
            // The lookup happens when the job runs, so the manifest current at that moment
            // decides, and a shut-down in the meantime fails the handle.
            const AssetInfo* asset = package->Find(location);
            if (!asset)
                return handle.Complete(std::nullopt);
            handle.Complete(build(*package, *asset));
        } catch (const std::exception& e) {
            handle.Fail(e.what());
        }
    });
    return handle;
}

AssetHandle ResourcePackage::LoadAssetAsync(std::string location)
{
    // Goes through LoadNow, so the result is shared with Load and with other handles for the same
    // location.
    return Schedule<std::shared_ptr<engine::Asset>>(std::move(location), [](ResourcePackage& package, const AssetInfo& asset) {
        return package.LoadNow(asset);
    });
}

SubAssetsHandle ResourcePackage::LoadSubAssetsAsync(std::string location)
{
    using Map = std::map<std::string, std::shared_ptr<engine::Asset>>;
    return Schedule<Map>(std::move(location), [](ResourcePackage& package, const AssetInfo& asset) {
        Map subAssets;
        // Sub-assets are built anew on each call and are not entered in loaded_. One missing entry
        // fails the whole handle, so a caller never receives a partial map.
        for (const auto& name : asset.subAssets) {
            const auto entry = Manifest::SubAssetEntry(asset.location, name);
            auto bytes = package.ReadEntry(asset, entry);
            if (!bytes)
                throw AssetError("package " + package.name_ + ": sub-asset " + entry + " is missing");
            subAssets.emplace(name, package.Build(entry, std::move(*bytes)));
        }
        return subAssets;
    });
}

SceneHandle ResourcePackage::LoadSceneAsync(std::string location)
{
    // The text is read from the bundle on each call and not kept; the location travels with it in
    // the result.
    return Schedule<SceneText>(std::move(location), [](ResourcePackage& package, const AssetInfo& asset) {
        auto text = package.ReadEntry(asset, asset.location);
        if (!text)
            throw AssetError("package " + package.name_ + ": scene " + asset.location + " is missing");
        return SceneText{asset.location, std::move(*text)};
    });
}

RawFileHandle ResourcePackage::LoadRawFileAsync(std::string location)
{
    // Hands over the entry's bytes without building an asset, so nothing enters loaded_ and a
    // repeated call reads the bundle again.
    return Schedule<std::string>(std::move(location), [](ResourcePackage& package, const AssetInfo& asset) {
        auto bytes = package.ReadEntry(asset, asset.location);
        if (!bytes)
            throw AssetError("package " + package.name_ + ": " + asset.location + " is missing");
        return std::move(*bytes);
    });
}

// Works within the call, and errors go straight to the caller. None can mean an unknown location
// or an entry that the source does not hold; the handle version reports the second case as a
// failure.
std::optional<std::string> ResourcePackage::ReadRawFile(std::string_view location)
{
    const AssetInfo* asset = Find(location);
    if (!asset)
        return std::nullopt;
    return ReadEntry(*asset, asset->location);
}

std::vector<std::string> ResourcePackage::GetAssetPathsByTag(std::string_view tag) const
{
    // Before a manifest is loaded the answer is an empty list, where Find would throw.
    return manifest_ ? manifest_->LocationsByTag(tag) : std::vector<std::string>{};
}

void ResourcePackage::UnloadUnusedAssets()
{
    // A count of 1 means that loaded_ holds the last reference. If one entry holds another, the
    // held one may be visited first, still count 2 and stay until a later call.
    std::erase_if(loaded_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void ResourcePackage::Shutdown()
{
    // From here on Find and RequireMode throw, so a load already posted fails its handle. Clearing
    // drops only the package's own references; assets held elsewhere live on.
    shutDown_ = true;
    loaded_.clear();
}

std::shared_ptr<engine::Asset> ResourcePackage::Load(std::string_view location, std::string_view typeName)
{
    // An unknown location gives null, while a missing entry or a failed build throws. LoadNow is
    // not told the type name, so the shared object does not depend on which type the first caller
    // wanted; AsWanted deals with the type afterwards.
    const AssetInfo* asset = Find(location);
    return asset ? AssetBuilders::AsWanted(LoadNow(*asset), typeName) : nullptr;
}

} // namespace qel::assets
