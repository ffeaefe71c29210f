/*
 * Runs the version, manifest and download steps of a package update as coroutines over one shared
 * State. A step that fails keeps its exception, returns at once if the release was refused, and
 * otherwise asks AnotherTry, which logs, waits and says whether to loop again. UpdateManifest
 * takes the version RequestVersion gave, and a downloader is made after the manifest is in place.
 * Download counts failed runs in State, and the next wait is worked out from that count. The
 * coroutines hold State themselves, so it may outlive the PackageUpdate they were started from.
 */
#include "content/PackageUpdate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "assets/ReleaseCheck.h"
#include "content/AssetProxy.h"
#include "content/FailureText.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/TaskCompletionSource.h"

namespace qel {

using engine::Log;
using engine::Task;
using Clock = std::chrono::steady_clock;
using Done = std::monostate;

namespace {

constexpr double LongestBackoffSeconds = 30;

// Takes done by value, so the routine keeps its own handle to the completion after Wait has
// returned.
engine::Routine CompleteAfter(double seconds, engine::TaskCompletionSource<void> done)
{
    co_await engine::WaitRealSeconds(seconds);
    done.SetResult();
}

// Held while a request of the package runs: the end of a run may shut the service down meanwhile,
// and the request goes on to its answer.
std::shared_ptr<assets::ResourcePackage> HeldPackage(const std::string& name)
{
    return AssetProxy::Package(name).shared_from_this();
}

void ShowTip(const std::string& text)
{
    // The hook may be unset; the download then goes on without a tip.
    if (const auto& show = AssetProxy::Hooks().showTips)
        show(text, 0);
}

} // namespace

// Held by shared_ptr from the object, its copies, the running steps and the downloader's error
// callback; it lives until the last of them lets go.
struct PackageUpdate::State {
    struct FileFailures {
        int attempts = 0;
        std::optional<Clock::time_point> loggedAt;
    };

    std::string name;
    PackageUpdateRules rules;
    engine::Ref<engine::Component> host;
    StepFailed onStepFailed;
    // Downloader runs in which at least one file failed, not the number of files. It is never set
    // back, so the waits keep growing for the life of this State.
    int failedDownloads = 0;
    std::map<std::string, FileFailures, std::less<>> files;
    // True from the first failure tip until a download succeeds; it tells Arrived whether there is
    // a tip to take down.
    bool tipShown = false;

    // Real time: a headless run on the fixed-step clock must not hammer the server either. The
    // wait ends with the host (the end of the run stops it).
    Task<void> Wait(double seconds)
    {
        // This reaches the awaiting caller as an exception, not as a StepOutcome, because the
        // steps await AnotherTry outside their try blocks.
        if (host == nullptr)
            throw std::logic_error("PackageUpdate: package " + name + ": the component that runs its waits is gone");
        engine::TaskCompletionSource<void> done;
        auto task = done.GetTask();
        host->StartRoutine("PackageUpdate " + name, CompleteAfter(seconds, done));
        return task;
    }

    // The failure a step reports once its tries are used up.
    std::exception_ptr Exhausted(PackageUpdateStep step, int attempts, const std::exception_ptr& failure) const
    {
        return std::make_exception_ptr(PackageUpdateError(name, step, attempts, failure));
    }

    // Logs the failed attempt and, when the rules allow another, waits for it; false when not.
    Task<bool> AnotherTry(PackageUpdateStep step, int attempt, std::exception_ptr failure, double backoff)
    {
        const engine::LogLevel level = step == PackageUpdateStep::Version    ? rules.versionFailureLevel
                                       : step == PackageUpdateStep::Manifest ? rules.manifestFailureLevel
                                                                             : engine::LogLevel::Error;
        Log::Write(level, FailureText(failure));
        if (onStepFailed)
            onStepFailed(step, failure);
        // attempt counts from 1: with stepRetries 3, attempts 1 to 3 go on and the 4th returns
        // false; with 0 the first failure ends the step. The failure has been logged and told to
        // onStepFailed by then, so the last one is reported too.
        if (attempt > rules.stepRetries)
            co_return false;
        Log::Warning("package {}: the {} step failed (attempt {} of {}); trying again in {} s", name, StepName(step), attempt,
                     rules.stepRetries + 1, backoff);
        co_await Wait(backoff);
        co_return true;
    }

    void FileFailed(const std::string& fileName, const std::string& error)
    {
        FileFailures& record = files[fileName];
        ++record.attempts;
        const auto now = Clock::now();
        // loggedAt moves only when a line is written. Failures of one file at 0, 4 and 12 s give
        // lines at 0 and 12 s, the second saying attempt 3, since attempts counts the silent one
        // as well.
        if (!record.loggedAt || now - *record.loggedAt >= std::chrono::duration<double>(FileFailureLogIntervalSeconds)) {
            record.loggedAt = now;
            Log::Error("package {}: {} did not download (attempt {}): {}", name, fileName, record.attempts, QuoteAnswer(error));
        }
        ShowTip(FileFailureTip(fileName, error));
        tipShown = true;
    }

    void Arrived()
    {
        // The exchange tests and clears the flag together. The empty text is sent only if this
        // update put up a tip, so a download without failures leaves other tips alone.
        if (std::exchange(tipShown, false))
            ShowTip("");
    }
};

// Doubles from 1 s: 1 failure gives 1, 3 give 4, 5 give 16, and 6 would give 32 but are held to
// 30. The exponent is capped too, far beyond the point where the 30 s limit takes over.
double PackageUpdate::RetryBackoffSeconds(int failures)
{
    if (failures <= 0)
        return 0;
    return std::min(LongestBackoffSeconds, std::ldexp(1.0, std::min(failures - 1, 30)));
}

std::string PackageUpdate::FileFailureTip(const std::string& fileName, std::string_view error)
{
    // The error starts with the address the answer came from; the learner needs only the answer.
    const auto cut = error.rfind(": ");
    // Keeps what follows the last ": ", so "a: b: HTTP 404" becomes "HTTP 404"; an error without
    // that separator is used whole.
    const std::string_view reason = cut == std::string_view::npos ? error : error.substr(cut + 2);
    return "资源下载失败，正在重试：" + fileName + "（" + QuoteAnswer(reason) + "）";
}

// Copies of the object share this one State, so a download that fails through one copy lengthens
// the backoff seen by the others.
PackageUpdate::PackageUpdate(std::string packageName, PackageUpdateRules rules, engine::Ref<engine::Component> host,
                             StepFailed onStepFailed)
    : state_(std::make_shared<State>())
{
    state_->name = std::move(packageName);
    state_->rules = std::move(rules);
    state_->host = std::move(host);
    state_->onStepFailed = std::move(onStepFailed);
}

const std::string& PackageUpdate::PackageName() const
{
    return state_->name;
}

Task<StepOutcome<std::string>> PackageUpdate::RequestVersion()
{
    const std::shared_ptr<State> state = state_;
    for (int attempt = 1;; ++attempt) {
        // Declared outside the try because C++ allows no co_await inside a catch handler; the
        // failure is carried out and the waiting is done below.
        std::exception_ptr failure;
        try {
            // Looked up afresh on each try and held across the co_await; a lookup that throws
            // counts as a failed attempt like any other.
            const auto package = HeldPackage(state->name);
            std::string version = co_await package->RequestPackageVersionAsync(state->rules.versionTimeoutSeconds);
            Log::Info(state->rules.versionFoundLine + version);
            co_return StepOutcome<std::string>{std::move(version), nullptr};
        } catch (...) {
            failure = std::current_exception();
        }
        // A refused release is final: asking again gets the same release.
        if (assets::ReleaseCheck::IsRefusal(failure)) {
            // Returned as it came, not wrapped in PackageUpdateError, so that callers can still
            // recognise it with IsRefusal.
            Log::Error("package {}: {}", state->name, FailureText(failure));
            co_return StepOutcome<std::string>{std::nullopt, failure};
        }
        // The attempt number is also the count of failures in a row, so the waits after attempts
        // 1, 2 and 3 are 1, 2 and 4 s.
        if (!co_await state->AnotherTry(PackageUpdateStep::Version, attempt, failure, RetryBackoffSeconds(attempt)))
            co_return StepOutcome<std::string>{std::nullopt, state->Exhausted(PackageUpdateStep::Version, attempt, failure)};
    }
}

Task<StepOutcome<Done>> PackageUpdate::UpdateManifest(std::string version)
{
    const std::shared_ptr<State> state = state_;
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            const auto package = HeldPackage(state->name);
            // version is passed without being moved, since a later attempt needs it again.
            co_await package->UpdatePackageManifestAsync(version, state->rules.manifestTimeoutSeconds);
            co_return StepOutcome<Done>{Done{}, nullptr};
        } catch (...) {
            failure = std::current_exception();
        }
        // A refused release is final: asking again gets the same release.
        if (assets::ReleaseCheck::IsRefusal(failure)) {
            Log::Error("package {}: {}", state->name, FailureText(failure));
            co_return StepOutcome<Done>{std::nullopt, failure};
        }
        if (!co_await state->AnotherTry(PackageUpdateStep::Manifest, attempt, failure, RetryBackoffSeconds(attempt)))
            co_return StepOutcome<Done>{std::nullopt, state->Exhausted(PackageUpdateStep::Manifest, attempt, failure)};
    }
}

std::unique_ptr<assets::PackageDownloader> PackageUpdate::CreateDownloader() const
{
    const PackageUpdateRules& rules = state_->rules;
    return AssetProxy::Package(state_->name).CreateDownloader(rules.downloadingMaxNum, rules.failedTryAgain,
                                                              rules.downloadTimeoutSeconds);
}

double PackageUpdate::DownloadBackoffSeconds() const
{
    return RetryBackoffSeconds(state_->failedDownloads);
}

Task<bool> PackageUpdate::Download(assets::PackageDownloader& downloader, assets::PackageDownloader::ErrorCallback onFileFailed,
                                   assets::PackageDownloader::ProgressCallback onProgress)
{
    const std::shared_ptr<State> state = state_;
    // One flag for each call, shared by every copy of the callback. Three files failing in one run
    // add 1 to failedDownloads, so the first wait is 1 s and not 4.
    auto counted = std::make_shared<bool>(false);
    // Counted before onFileFailed runs: the patch machine makes the next downloader from inside it.
    downloader.SetErrorCallback([state, counted, onFileFailed](const std::string& fileName, const std::string& error) {
        if (!std::exchange(*counted, true))
            ++state->failedDownloads;
        state->FileFailed(fileName, error);
        if (onFileFailed)
            onFileFailed(fileName, error);
    });
    downloader.SetProgressCallback(std::move(onProgress));
    // Both callbacks are set before the start, so that an early failure or progress report finds
    // them in place.
    downloader.BeginDownload();
    const bool succeeded = co_await downloader.WaitAsync();
    // After a failed run the tip stays up; a later run that succeeds clears it.
    if (succeeded)
        state->Arrived();
    co_return succeeded;
}

Task<StepOutcome<Done>> PackageUpdate::DownloadRetrying(std::unique_ptr<assets::PackageDownloader> first,
                                                        assets::PackageDownloader::ProgressCallback onProgress)
{
    // A copy: the task may outlive the object it was started from.
    PackageUpdate self = *this;
    const std::shared_ptr<State> state = state_;
    std::unique_ptr<assets::PackageDownloader> downloader = std::move(first);
    for (int attempt = 1;; ++attempt) {
        // Fresh for each attempt, so the message names only that attempt's files. collect refers
        // to it, so it must stay alive while the downloader may still report.
        std::vector<std::string> missing;
        auto collect = [&missing](const std::string& fileName, const std::string&) { missing.push_back(fileName); };
        // first must not be null. With nothing to download the step succeeds without starting;
        // onProgress is copied because later attempts need it.
        if (downloader->TotalDownloadCount() == 0 || co_await self.Download(*downloader, collect, onProgress))
            co_return StepOutcome<Done>{Done{}, nullptr};
        const auto failure = std::make_exception_ptr(std::runtime_error(
            fmt::format("package {}: {} of {} file(s) did not download: {}", state->name, missing.size(),
                        downloader->TotalDownloadCount(), QuoteAnswer(fmt::format("{}", fmt::join(missing, ", "))))));
        // The backoff comes from the failed runs counted in State, not from attempt, so downloads
        // that failed before this call lengthen it.
        if (!co_await state->AnotherTry(PackageUpdateStep::Download, attempt, failure, self.DownloadBackoffSeconds()))
            co_return StepOutcome<Done>{std::nullopt, state->Exhausted(PackageUpdateStep::Download, attempt, failure)};
        // Made after the wait, so it covers what is missing by then; the assignment destroys the
        // failed downloader.
        downloader = self.CreateDownloader();
    }
}

} // namespace qel
