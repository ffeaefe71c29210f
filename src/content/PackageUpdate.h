// One update of one content package in host mode: ask the content server for the package's
// version, load that version's manifest, download the bundles that are missing. The main
// package's patch machine and the start-up sequence's chain for the other packages both run their
// steps through it, with their own PackageUpdateRules. A failed step comes back as the exception
// itself (never thrown, never as its text), after the rules' tries (a refused release at once,
// untried again); a file that keeps failing is
// logged at most once every 10 s and named in the start-up tip; a download that follows a failed
// one waits first (1, 2, 4 ... 30 s). Main thread only; the waits run on the host component.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "assets/PackageDownloader.h"
#include "content/PackageUpdateError.h"
#include "content/PackageUpdateRules.h"
#include "engine/Component.h"
#include "engine/Task.h"

namespace qel {

// What a step gave: its value, or a PackageUpdateError carrying the failure of its last attempt,
// or the assets::ReleaseRefused that stopped it at once (a refused release is never asked again).
template <class T>
struct [[nodiscard]] StepOutcome {
    std::optional<T> value;
    std::exception_ptr failure;

    explicit operator bool() const { return failure == nullptr; }
};

class PackageUpdate {
public:
    using StepFailed = std::function<void(PackageUpdateStep step, const std::exception_ptr& failure)>;

    // How long a file's failures stay out of the log after one was logged.
    static constexpr double FileFailureLogIntervalSeconds = 10;
    // Waits before the next try after `failures` failures in a row: 1, 2, 4 ... at most 30 s.
    static double RetryBackoffSeconds(int failures);
    // The tip while a file of the package keeps failing: its name and the last part of the
    // downloader's error ("HTTP 404", "SHA-256 does not match the manifest").
    static std::string FileFailureTip(const std::string& fileName, std::string_view error);

    // host runs the waits between tries; onStepFailed, when set, is told every failed attempt.
    PackageUpdate(std::string packageName, PackageUpdateRules rules, engine::Ref<engine::Component> host,
                  StepFailed onStepFailed = {});

    const std::string& PackageName() const;

    [[nodiscard]] engine::Task<StepOutcome<std::string>> RequestVersion();
    [[nodiscard]] engine::Task<StepOutcome<std::monostate>> UpdateManifest(std::string version);
    // A downloader for what the active manifest lists and the package does not hold verified.
    [[nodiscard]] std::unique_ptr<assets::PackageDownloader> CreateDownloader() const;
    // 0 before any download of this update failed, then RetryBackoffSeconds of the failures.
    [[nodiscard]] double DownloadBackoffSeconds() const;
    // Begins at once; completes with whether every file arrived. Each failing file is logged and
    // named in the tip, then told to onFileFailed (when set). The downloader must outlive the task.
    [[nodiscard]] engine::Task<bool> Download(assets::PackageDownloader& downloader,
                                              assets::PackageDownloader::ErrorCallback onFileFailed,
                                              assets::PackageDownloader::ProgressCallback onProgress);
    // Downloads with first and then, while the rules allow, after the backoff, with a new
    // downloader for what is still missing.
    [[nodiscard]] engine::Task<StepOutcome<std::monostate>> DownloadRetrying(
        std::unique_ptr<assets::PackageDownloader> first, assets::PackageDownloader::ProgressCallback onProgress);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace qel
