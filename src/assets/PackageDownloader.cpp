#include "assets/PackageDownloader.h"

#include <atomic>
#include <map>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include <strings.h>

#include "assets/FileWorkPool.h"
#include "assets/PartFile.h"
#include "assets/StorageSpace.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/TaskCompletionSource.h"
#include "engine/web/WebRequest.h"

namespace qel::assets {

namespace fs = std::filesystem;
using engine::Task;

// A file is carried from request to verified rename by the network thread and its lane of the
// FileWorkPool; the main thread only takes the counts, the failures and the end, once a frame.
struct PackageDownloader::State {
    explicit State(DownloadPlan p) : plan(std::move(p)), credits(plan.files.size(), 0) {}

    const DownloadPlan plan;
    // Once set, no file is started and the jobs touch their files no more.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);

    // Shared by the network thread, the file threads and the main thread.
    std::mutex mutex;
    std::vector<std::int64_t> credits; // bytes counted per file, never lowered
    std::size_t next = 0;
    int slotsRunning = 0;
    int completed = 0;
    int failed = 0;
    bool finished = false;
    std::vector<std::pair<std::string, std::string>> failures; // not yet told: file name, error
    std::map<std::size_t, engine::WebRequest> running;
    std::atomic<bool> drainPosted{false};

    // Main thread only.
    ErrorCallback onError;
    ProgressCallback onProgress;
    bool begun = false;
    bool cancelled = false;
    bool done = false;
    std::vector<engine::TaskCompletionSource<bool>> waiters;

    std::int64_t TotalBytes() const
    {
        std::int64_t total = 0;
        for (const auto& file : plan.files)
            total += static_cast<std::int64_t>(file.size);
        return total;
    }
};

namespace {

using State = PackageDownloader::State;

void Drain(const std::shared_ptr<State>& state);

// Asks the main thread for one pass over what happened; many requests before it runs make one.
void DrainSoon(const std::shared_ptr<State>& state)
{
    if (!state->drainPosted.exchange(true))
        engine::MainThread::Post([state] { Drain(state); });
}

void Credit(const std::shared_ptr<State>& state, std::size_t index, std::int64_t bytes)
{
    {
        std::lock_guard lock(state->mutex);
        state->credits[index] = std::max(state->credits[index], bytes);
    }
    DrainSoon(state);
}

// Takes one transfer's answer on the network thread and queues its bytes for the part file, whose
// writes and hashing run on the file's lane of the FileWorkPool.
class PartFileWriter final : public engine::DownloadHandler {
public:
    PartFileWriter(std::shared_ptr<PartFile> file, std::size_t lane, std::uint64_t size,
                   std::function<void(std::int64_t)> onBytes, std::shared_ptr<const std::atomic<bool>> stopped)
        : file_(std::move(file)), lane_(lane), size_(static_cast<std::int64_t>(size)), received_(file_->ResumeFrom()),
          onBytes_(std::move(onBytes)), stopped_(std::move(stopped))
    {
    }

    // Read once the transfer has completed.
    const std::string& Refusal() const { return refusal_; }

    void ReceiveHead(const engine::WebResponseHead& head) override
    {
        if (*stopped_) {
            refusal_ = "cancelled";
            return;
        }
        const std::int64_t resumeFrom = file_->ResumeFrom();
        const bool resumed = head.statusCode == 206 && resumeFrom > 0 && RangeStartsAt(head, resumeFrom);
        if (resumed)
            return;
        if (head.statusCode == 200) {
            // A whole answer to a Range request starts the file over; it is never appended.
            if (resumeFrom > 0)
                FileWorkPool::Instance().Post(lane_, [file = file_] { file->Restart(); });
            received_ = 0;
            return;
        }
        refusal_ = head.statusCode == 206 ? "an unexpected range answer" : "HTTP " + std::to_string(head.statusCode);
    }

    bool ReceiveData(std::span<const std::byte> chunk) override
    {
        if (!refusal_.empty() || file_->Failed() || *stopped_)
            return false;
        if (received_ + static_cast<std::int64_t>(chunk.size()) > size_) {
            refusal_ = "more bytes than its manifest size";
            return false;
        }
        FileWorkPool::Instance().Post(lane_, [file = file_, bytes = std::vector<std::byte>(chunk.begin(), chunk.end())] {
            file->Append(bytes);
        });
        received_ += static_cast<std::int64_t>(chunk.size());
        onBytes_(received_);
        return true;
    }

private:
    static bool RangeStartsAt(const engine::WebResponseHead& head, std::int64_t offset)
    {
        const std::string prefix = "bytes " + std::to_string(offset) + "-";
        for (const auto& [name, value] : head.headers)
            if (strcasecmp(name.c_str(), "Content-Range") == 0)
                return value.starts_with(prefix);
        return false;
    }

    std::shared_ptr<PartFile> file_;
    std::size_t lane_;
    std::int64_t size_;
    std::int64_t received_;
    std::function<void(std::int64_t)> onBytes_;
    std::shared_ptr<const std::atomic<bool>> stopped_;
    std::string refusal_;
};

struct Attempt {
    bool ok = false;
    bool fatal = false; // retrying cannot help (the disk refused the write)
    std::string error;
};

Attempt Judge(const PartFile::Outcome& outcome, const PartFileWriter& writer, const engine::WebResult& result,
              const std::string& url)
{
    if (!outcome.writeError.empty())
        return {false, true, outcome.writeError};
    if (!writer.Refusal().empty())
        return {false, false, url + ": " + writer.Refusal()};
    if (result.error != engine::WebError::None)
        return {false, false, result.Describe()};
    if (!outcome.problem.empty())
        return {false, false, url + ": " + outcome.problem};
    return {true, false, {}};
}

// A slot carries one file at a time; its file work runs on the slot's lane, in order, so a lane
// job may open the slot's next part file without queueing it.
struct Slot {
    std::size_t lane;
    bool onLane; // called from a job of the lane
};

void StartFile(const std::shared_ptr<State>& state, Slot slot, std::size_t index, int attempt);

// The slot that carried index takes the next file, or ends; the last slot ends the download.
// Runs on the slot's lane.
void EndFile(const std::shared_ptr<State>& state, std::size_t lane, std::size_t index, const Attempt& attempt)
{
    std::optional<std::size_t> nextFile;
    {
        std::lock_guard lock(state->mutex);
        if (attempt.ok) {
            state->credits[index] = static_cast<std::int64_t>(state->plan.files[index].size);
            ++state->completed;
        } else {
            ++state->failed;
            // A cancelled download is not a failure of its files.
            if (!*state->stopped)
                state->failures.emplace_back(state->plan.files[index].name, attempt.error);
        }
        if (!*state->stopped && state->next < state->plan.files.size())
            nextFile = state->next++;
        else if (--state->slotsRunning == 0)
            state->finished = true;
    }
    if (!attempt.ok && attempt.fatal && !*state->stopped)
        engine::Log::Error("{}", attempt.error);
    if (nextFile)
        StartFile(state, Slot{lane, true}, *nextFile, 0);
    DrainSoon(state);
}

// Tries the file on one server; the answer is judged on the file's lane, which then retries,
// moves on, or ends the file. Rounds go over every server, main first, 1 + retries times.
void StartFile(const std::shared_ptr<State>& state, Slot slot, std::size_t index, int attempt)
{
    const BundleInfo& bundle = state->plan.files[index];
    const fs::path final = state->plan.folder / bundle.name;
    const std::string url = state->plan.servers[static_cast<std::size_t>(attempt) % state->plan.servers.size()] + "/" + bundle.name;
    auto& pool = FileWorkPool::Instance();
    auto file = std::make_shared<PartFile>(state->plan.folder / (bundle.name + ".part"), bundle, state->stopped);
    if (slot.onLane)
        file->Open();
    else
        pool.Post(slot.lane, [file] { file->Open(); });
    auto writer = std::make_shared<PartFileWriter>(file, slot.lane, bundle.size,
                                                   [state, index](std::int64_t bytes) { Credit(state, index, bytes); },
                                                   state->stopped);
    Credit(state, index, file->ResumeFrom());
    auto request = engine::WebRequest::Get(url);
    request.DeliverOnNetworkThread().SetDownloadHandler(writer).SetIdleTimeout(state->plan.timeoutSeconds);
    if (file->ResumeFrom() > 0)
        request.SetRange(file->ResumeFrom());
    std::lock_guard lock(state->mutex);
    if (*state->stopped) {
        // Nothing was asked; the file ends once its open job has run.
        pool.Post(slot.lane, [state, slot, index, file] {
            (void)file->Finish(false, {});
            EndFile(state, slot.lane, index, Attempt{false, false, "cancelled"});
        });
        return;
    }
    state->running.insert_or_assign(index, request);
    request.Send([state, slot, index, attempt, file, writer, url, final](engine::WebResult result) {
        {
            std::lock_guard guard(state->mutex);
            state->running.erase(index);
        }
        FileWorkPool::Instance().Post(slot.lane, [state, slot, index, attempt, file, writer, url, final, result = std::move(result)] {
            const bool transferred = writer->Refusal().empty() && result.error == engine::WebError::None;
            const Attempt judged = Judge(file->Finish(transferred, final), *writer, result, url);
            const int attempts = (state->plan.retries + 1) * static_cast<int>(state->plan.servers.size());
            if (!judged.ok && !judged.fatal && !*state->stopped && attempt + 1 < attempts)
                return StartFile(state, Slot{slot.lane, true}, index, attempt + 1);
            EndFile(state, slot.lane, index, judged);
        });
    });
}

// Main thread: tells the failures, the progress and the end.
void Drain(const std::shared_ptr<State>& state)
{
    state->drainPosted = false;
    if (state->done)
        return;
    std::vector<std::pair<std::string, std::string>> failures;
    int completed = 0;
    int failed = 0;
    bool finished = false;
    std::int64_t bytes = 0;
    {
        std::lock_guard lock(state->mutex);
        failures.swap(state->failures);
        completed = state->completed;
        failed = state->failed;
        finished = state->finished;
        bytes = std::accumulate(state->credits.begin(), state->credits.end(), std::int64_t{0});
    }
    for (const auto& [file, error] : failures)
        if (state->onError && !state->cancelled)
            state->onError(file, error);
    if (state->onProgress)
        state->onProgress(static_cast<int>(state->plan.files.size()), completed, state->TotalBytes(), bytes);
    if (!finished)
        return;
    state->done = true;
    auto waiters = std::move(state->waiters);
    const bool succeeded = failed == 0 && !state->cancelled;
    for (auto& waiter : waiters)
        waiter.SetResult(succeeded);
}

} // namespace

PackageDownloader::PackageDownloader(DownloadPlan plan) : state_(std::make_shared<State>(std::move(plan)))
{
    if (state_->plan.maxInFlight < 1 || state_->plan.retries < 0)
        throw std::invalid_argument("PackageDownloader: at least one file in flight and no negative retries");
    if (state_->plan.servers.empty() && !state_->plan.files.empty())
        throw std::invalid_argument("PackageDownloader: no server to download from");
}

PackageDownloader::~PackageDownloader()
{
    if (state_->begun && !state_->done) {
        // Nobody is left to tell.
        state_->onError = nullptr;
        state_->onProgress = nullptr;
        Cancel();
    }
}

int PackageDownloader::TotalDownloadCount() const { return static_cast<int>(state_->plan.files.size()); }
std::int64_t PackageDownloader::TotalDownloadBytes() const { return state_->TotalBytes(); }
void PackageDownloader::SetErrorCallback(ErrorCallback callback) { state_->onError = std::move(callback); }
void PackageDownloader::SetProgressCallback(ProgressCallback callback) { state_->onProgress = std::move(callback); }
bool PackageDownloader::IsDone() const { return state_->done; }

bool PackageDownloader::Succeeded() const
{
    std::lock_guard lock(state_->mutex);
    return state_->done && state_->failed == 0 && !state_->cancelled;
}

void PackageDownloader::BeginDownload()
{
    if (state_->begun)
        throw std::logic_error("PackageDownloader::BeginDownload: the download has already begun");
    state_->begun = true;
    std::error_code error;
    fs::create_directories(state_->plan.folder, error);
    const int slots = std::min<int>(state_->plan.maxInFlight, static_cast<int>(state_->plan.files.size()));
    {
        std::lock_guard lock(state_->mutex);
        state_->slotsRunning = slots;
        state_->next = static_cast<std::size_t>(slots);
        state_->finished = slots == 0;
    }
    if (slots == 0)
        return Drain(state_);
    for (int i = 0; i < slots; ++i)
        StartFile(state_, Slot{static_cast<std::size_t>(i), false}, static_cast<std::size_t>(i), 0);
}

void PackageDownloader::Cancel()
{
    state_->cancelled = true;
    *state_->stopped = true;
    {
        std::lock_guard lock(state_->mutex);
        for (auto& [index, request] : state_->running)
            request.Abort();
    }
    // No file job of this download is still running once Cancel returns.
    FileWorkPool::Barrier();
}

Task<bool> PackageDownloader::WaitAsync()
{
    if (state_->done)
        return Task<bool>::FromResult(Succeeded());
    engine::TaskCompletionSource<bool> waiter;
    auto task = waiter.GetTask();
    state_->waiters.push_back(waiter);
    return task;
}

} // namespace qel::assets
