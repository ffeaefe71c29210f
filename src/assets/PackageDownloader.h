// Downloads the bundles a package is missing into its cache folder: at most maxInFlight files
// at a time, each tried on the main server and then the fallback, up to 1 + retries rounds. A
// partial file resumes with a Range request; every file is checked against its manifest size and
// SHA-256 before it is renamed into place, so the cache only ever holds verified bundles.
// Created by ResourcePackage::CreateDownloader. The network thread and the FileWorkPool carry each
// file from request to verified rename without waiting for frames; the callbacks and the
// completion come on the main thread, everything that happened since the last frame at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Manifest.h"
#include "engine/Task.h"

namespace qel::assets {

struct DownloadPlan {
    std::filesystem::path folder;     // the package's cache folder
    std::vector<std::string> servers; // the package's addresses: main first, then fallback
    std::vector<BundleInfo> files;
    int maxInFlight = 10;
    int retries = 3;
    double timeoutSeconds = 60; // a request fails when no data arrives for this long
};

class PackageDownloader {
public:
    using ErrorCallback = std::function<void(const std::string& fileName, const std::string& error)>;
    using ProgressCallback =
        std::function<void(int totalCount, int currentCount, std::int64_t totalBytes, std::int64_t currentBytes)>;

    explicit PackageDownloader(DownloadPlan plan);
    // Cancels a download still running.
    ~PackageDownloader();
    PackageDownloader(const PackageDownloader&) = delete;
    PackageDownloader& operator=(const PackageDownloader&) = delete;

    int TotalDownloadCount() const;
    std::int64_t TotalDownloadBytes() const;

    // Called once per file that still fails after its retries (not for files a cancel stopped).
    void SetErrorCallback(ErrorCallback callback);
    // Counts and bytes never go backwards; after a full success they end at the totals.
    void SetProgressCallback(ProgressCallback callback);

    void BeginDownload();
    // Stops every transfer; the download completes without success.
    void Cancel();

    bool IsDone() const;
    bool Succeeded() const;
    // Completes with whether every file arrived and passed its check.
    engine::Task<bool> WaitAsync();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace qel::assets
