#include "assets/PackageDownloader.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

#include <strings.h>

#include "assets/FileWorkPool.h"
#include "assets/PartFile.h"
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
    explicit State(DownloadPlan p) : plan(std::move(p)), credits(plan.files.size()) {}

    const DownloadPlan plan;
    // Once set, no file is started and the jobs touch their files no more.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);

    // Bytes counted per file and their sum, never lowered; without the lock, so that the
    // network thread never waits for the main thread's pass to count bytes.
    std::vector<std::atomic<std::int64_t>> credits;
    std::atomic<std::int64_t> credited{0};

    // Shared by the network thread, the file threads and the main thread.
    std::mutex mutex;
    std::size_t next = 0;                            // the first file not yet tried
    std::deque<std::pair<std::size_t, int>> retries; // file index, attempt: tried before new files
    int active = 0;                                  // transfers running (at most maxInFlight)
    int judging = 0;                                 // transfers ended whose file is not yet checked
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

// Raises the file's count to bytes; any thread.
void Raise(State& state, std::size_t index, std::int64_t bytes)
{
    auto& credit = state.credits[index];
    std::int64_t was = credit.load();
    while (was < bytes && !credit.compare_exchange_weak(was, bytes)) {
    }
    if (was < bytes)
        state.credited += bytes - was;
}

void Credit(const std::shared_ptr<State>& state, std::size_t index, std::int64_t bytes)
{
    Raise(*state, index, bytes);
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
                FileWorkPool::PostIfRunning(lane_, [file = file_] { file->Restart(); });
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
        received_ += static_cast<std::int64_t>(chunk.size());
        // Counted on the lane, once written: the network thread posts nothing to the main thread.
        FileWorkPool::PostIfRunning(lane_, [file = file_, bytes = std::vector<std::byte>(chunk.begin(), chunk.end()),
                                            received = received_, onBytes = onBytes_] {
            file->Append(bytes);
            onBytes(received);
        });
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

void StartFile(const std::shared_ptr<State>& state, std::size_t index, int attempt);

// Starts transfers while fewer than maxInFlight run and files (retries first) are waiting, and
// marks the end once nothing runs, waits or is being judged. Any thread, no lock held. The end
// can only come after a judgement, so a pump at a transfer's end need not tell the main thread.
void Pump(const std::shared_ptr<State>& state, bool tell = true)
{
    std::vector<std::pair<std::size_t, int>> starts; // file index, attempt
    {
        std::lock_guard lock(state->mutex);
        while (!*state->stopped && state->active < state->plan.maxInFlight) {
            if (!state->retries.empty()) {
                starts.push_back(state->retries.front());
                state->retries.pop_front();
            } else if (state->next < state->plan.files.size()) {
                starts.emplace_back(state->next++, 0);
            } else {
                break;
            }
            ++state->active;
        }
        const bool waiting = !*state->stopped && (!state->retries.empty() || state->next < state->plan.files.size());
        if (state->active == 0 && state->judging == 0 && !waiting)
            state->finished = true;
    }
    for (const auto& [index, attempt] : starts)
        StartFile(state, index, attempt);
    if (tell)
        DrainSoon(state);
}

// On the file's lane, after its transfer: counts it done, queues its next attempt (rounds go over
// every server, main first, 1 + retries times), or counts it failed.
void Judged(const std::shared_ptr<State>& state, std::size_t index, int attempt, const Attempt& judged)
{
    const int attempts = (state->plan.retries + 1) * static_cast<int>(state->plan.servers.size());
    {
        std::lock_guard lock(state->mutex);
        --state->judging;
        if (judged.ok) {
            Raise(*state, index, static_cast<std::int64_t>(state->plan.files[index].size));
            ++state->completed;
        } else if (!judged.fatal && !*state->stopped && attempt + 1 < attempts) {
            state->retries.emplace_back(index, attempt + 1);
        } else {
            ++state->failed;
            // A cancelled download is not a failure of its files.
            if (!*state->stopped)
                state->failures.emplace_back(state->plan.files[index].name, judged.error);
        }
    }
    if (judged.fatal && !*state->stopped)
        engine::Log::Error("{}", judged.error);
    Pump(state);
}

void SendFile(const std::shared_ptr<State>& state, std::size_t index, int attempt);

// One attempt at one file. Its file work runs on the file's lane in order (the look at the kept
// part, the request, the bytes, the check and rename), so the network thread never waits on the
// disk; the transfer's end frees its place at once, so the next file's request goes out while
// this one is checked.
void StartFile(const std::shared_ptr<State>& state, std::size_t index, int attempt)
{
    // The pool is made when the download begins; at exit, once it is gone, file work is dropped.
    if (!FileWorkPool::PostIfRunning(index, [state, index, attempt] { SendFile(state, index, attempt); })) {
        std::lock_guard lock(state->mutex);
        --state->active;
        ++state->failed;
    }
}

// On the file's lane.
void SendFile(const std::shared_ptr<State>& state, std::size_t index, int attempt)
{
    const BundleInfo& bundle = state->plan.files[index];
    const fs::path final = state->plan.folder / bundle.name;
    const std::string url = state->plan.servers[static_cast<std::size_t>(attempt) % state->plan.servers.size()] + "/" + bundle.name;
    auto file = std::make_shared<PartFile>(state->plan.folder / (bundle.name + ".part"), bundle, state->stopped);
    file->Open();
    auto writer = std::make_shared<PartFileWriter>(file, index, bundle.size,
                                                   [state, index](std::int64_t bytes) { Credit(state, index, bytes); },
                                                   state->stopped);
    Credit(state, index, file->ResumeFrom());
    auto request = engine::WebRequest::Get(url);
    request.DeliverOnNetworkThread().SetDownloadHandler(writer).SetIdleTimeout(state->plan.timeoutSeconds);
    if (file->ResumeFrom() > 0)
        request.SetRange(file->ResumeFrom());
    // The request's answer and Cancel meet here: a request is either aborted by Cancel or never sent.
    std::unique_lock lock(state->mutex);
    if (*state->stopped) {
        --state->active;
        ++state->judging;
        lock.unlock();
        (void)file->Finish(false, {});
        Judged(state, index, attempt, Attempt{false, false, "cancelled"});
        return;
    }
    state->running.insert_or_assign(index, request);
    request.Send([state, index, attempt, file, writer, url, final](engine::WebResult result) {
        {
            std::lock_guard guard(state->mutex);
            state->running.erase(index);
            --state->active;
            ++state->judging;
        }
        FileWorkPool::PostIfRunning(index, [state, index, attempt, file, writer, url, final, result = std::move(result)] {
            const bool transferred = writer->Refusal().empty() && result.error == engine::WebError::None;
            Judged(state, index, attempt, Judge(file->Finish(transferred, final), *writer, result, url));
        });
        Pump(state, false);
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
        bytes = state->credited;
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
    (void)FileWorkPool::Instance();
    Pump(state_);
    if (state_->plan.files.empty())
        Drain(state_); // nothing to wait for: done at once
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
