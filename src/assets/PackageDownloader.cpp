#include "assets/PackageDownloader.h"

#include <atomic>
#include <map>
#include <numeric>
#include <stdexcept>

#include <strings.h>

#include "assets/FileWorkPool.h"
#include "assets/PartFile.h"
#include "engine/MainThread.h"
#include "engine/TaskCompletionSource.h"
#include "engine/web/WebRequest.h"

namespace qel::assets {

namespace fs = std::filesystem;
using engine::Task;

struct PackageDownloader::State {
    explicit State(DownloadPlan p) : plan(std::move(p)), credits(plan.files.size(), 0) {}

    DownloadPlan plan;
    ErrorCallback onError;
    ProgressCallback onProgress;
    std::vector<std::int64_t> credits; // bytes counted per file, never lowered
    std::size_t next = 0;
    int slotsRunning = 0;
    int completed = 0;
    int failed = 0;
    bool begun = false;
    bool cancelled = false;
    // The file jobs' view of cancelled.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
    bool done = false;
    bool progressPending = false;
    std::map<std::size_t, engine::WebRequest> running;
    std::vector<engine::TaskCompletionSource<bool>> waiters;

    std::int64_t TotalBytes() const
    {
        std::int64_t total = 0;
        for (const auto& file : plan.files)
            total += static_cast<std::int64_t>(file.size);
        return total;
    }
    void Credit(std::size_t index, std::int64_t bytes)
    {
        credits[index] = std::max(credits[index], bytes);
    }
    void Report()
    {
        if (onProgress)
            onProgress(static_cast<int>(plan.files.size()), completed, TotalBytes(),
                       std::accumulate(credits.begin(), credits.end(), std::int64_t{0}));
    }
};

namespace {

using State = PackageDownloader::State;

// Progress from arriving data is coalesced into one report per batch of posted work.
void ReportSoon(const std::shared_ptr<State>& state)
{
    if (state->progressPending)
        return;
    state->progressPending = true;
    engine::MainThread::Post([state] {
        state->progressPending = false;
        if (!state->done)
            state->Report();
    });
}

// Takes one transfer's answer on the main thread and queues its bytes for the part file, whose
// writes and hashing run on the file's lane of the FileWorkPool.
class PartFileWriter final : public engine::DownloadHandler {
public:
    // isCancelled: once true the writer queues nothing more (a newer downloader may own the file).
    PartFileWriter(std::shared_ptr<PartFile> file, std::size_t lane, std::uint64_t size,
                   std::function<void(std::int64_t)> onBytes, std::function<bool()> isCancelled)
        : file_(std::move(file)), lane_(lane), size_(static_cast<std::int64_t>(size)), received_(file_->ResumeFrom()),
          onBytes_(std::move(onBytes)), isCancelled_(std::move(isCancelled))
    {
    }

    const std::string& Refusal() const { return refusal_; }

    void ReceiveHead(const engine::WebResponseHead& head) override
    {
        if (isCancelled_()) {
            refusal_ = "cancelled";
            return;
        }
        const std::int64_t resumeFrom = file_->ResumeFrom();
        const bool resumed = head.statusCode == 206 && resumeFrom > 0 && RangeStartsAt(head, resumeFrom);
        if (resumed)
            return;
        if (head.statusCode == 200) {
            // A whole answer to a Range request starts the file over; it is never appended.
            FileWorkPool::Instance().Post(lane_, [file = file_] { file->Restart(); });
            received_ = 0;
            return;
        }
        refusal_ = head.statusCode == 206 ? "an unexpected range answer" : "HTTP " + std::to_string(head.statusCode);
    }

    bool ReceiveData(std::span<const std::byte> chunk) override
    {
        if (!refusal_.empty() || file_->Failed() || isCancelled_())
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
    std::function<bool()> isCancelled_;
    std::string refusal_;
};

struct Attempt {
    bool ok = false;
    bool fatal = false; // retrying cannot help (the disk refused the write)
    std::string error;
};

// Every attempt ends with its file's last job done, so the next attempt finds the part at rest.
Task<Attempt> TransferOnce(std::shared_ptr<State> state, std::size_t index, std::string server)
{
    const BundleInfo bundle = state->plan.files[index];
    const fs::path final = state->plan.folder / bundle.name;
    auto& pool = FileWorkPool::Instance();
    auto file = std::make_shared<PartFile>(state->plan.folder / (bundle.name + ".part"), bundle, state->stopped);
    pool.Post(index, [file] { file->Open(); });
    auto writer = std::make_shared<PartFileWriter>(file, index, bundle.size,
                                                   [state, index](std::int64_t bytes) {
                                                       state->Credit(index, bytes);
                                                       ReportSoon(state);
                                                   },
                                                   [state] { return state->cancelled; });
    state->Credit(index, file->ResumeFrom());
    const std::string url = server + "/" + bundle.name;
    auto request = engine::WebRequest::Get(url);
    request.SetDownloadHandler(writer).SetIdleTimeout(state->plan.timeoutSeconds);
    if (file->ResumeFrom() > 0)
        request.SetRange(file->ResumeFrom());
    state->running.insert_or_assign(index, request);
    const engine::WebResult result = co_await request.Send();
    state->running.erase(index);
    const bool transferred = writer->Refusal().empty() && result.error == engine::WebError::None;
    // Named, not a temporary of the co_await expression: this compiler mishandles those.
    std::function<PartFile::Outcome()> finish = [file, final, transferred] { return file->Finish(transferred, final); };
    auto finished = pool.Run(index, std::move(finish));
    const PartFile::Outcome outcome = co_await finished;
    if (!outcome.writeError.empty())
        co_return Attempt{false, true, outcome.writeError};
    if (!writer->Refusal().empty())
        co_return Attempt{false, false, url + ": " + writer->Refusal()};
    if (result.error != engine::WebError::None)
        co_return Attempt{false, false, result.Describe()};
    if (!outcome.problem.empty())
        co_return Attempt{false, false, url + ": " + outcome.problem};
    co_return Attempt{true, false, {}};
}

Task<void> DownloadFile(std::shared_ptr<State> state, std::size_t index)
{
    std::string error = "cancelled";
    bool giveUp = false;
    for (int round = 0; round <= state->plan.retries && !state->cancelled && !giveUp; ++round) {
        for (const auto& server : state->plan.servers) {
            if (state->cancelled || giveUp)
                break;
            Attempt attempt;
            try {
                attempt = co_await TransferOnce(state, index, server);
            } catch (const std::exception& e) {
                attempt = Attempt{false, false, e.what()};
            }
            if (attempt.ok) {
                state->Credit(index, static_cast<std::int64_t>(state->plan.files[index].size));
                ++state->completed;
                ReportSoon(state);
                co_return;
            }
            error = std::move(attempt.error);
            giveUp = attempt.fatal;
        }
    }
    ++state->failed;
    // A cancelled download is not a failure of its files.
    if (state->onError && !state->cancelled)
        state->onError(state->plan.files[index].name, error);
}

void Finish(const std::shared_ptr<State>& state)
{
    state->done = true;
    state->Report();
    const bool succeeded = state->failed == 0 && !state->cancelled;
    auto waiters = std::move(state->waiters);
    for (auto& waiter : waiters)
        waiter.SetResult(succeeded);
}

Task<void> RunSlot(std::shared_ptr<State> state)
{
    while (!state->cancelled && state->next < state->plan.files.size())
        co_await DownloadFile(state, state->next++);
    if (--state->slotsRunning == 0)
        Finish(state);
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
    if (state_->begun && !state_->done)
        Cancel();
}

int PackageDownloader::TotalDownloadCount() const { return static_cast<int>(state_->plan.files.size()); }
std::int64_t PackageDownloader::TotalDownloadBytes() const { return state_->TotalBytes(); }
void PackageDownloader::SetErrorCallback(ErrorCallback callback) { state_->onError = std::move(callback); }
void PackageDownloader::SetProgressCallback(ProgressCallback callback) { state_->onProgress = std::move(callback); }
bool PackageDownloader::IsDone() const { return state_->done; }
bool PackageDownloader::Succeeded() const { return state_->done && state_->failed == 0 && !state_->cancelled; }

void PackageDownloader::BeginDownload()
{
    if (state_->begun)
        throw std::logic_error("PackageDownloader::BeginDownload: the download has already begun");
    state_->begun = true;
    std::error_code error;
    fs::create_directories(state_->plan.folder, error);
    const int slots = std::min<int>(state_->plan.maxInFlight, static_cast<int>(state_->plan.files.size()));
    if (slots == 0)
        return Finish(state_);
    state_->slotsRunning = slots;
    for (int i = 0; i < slots; ++i)
        RunSlot(state_).Detach();
}

void PackageDownloader::Cancel()
{
    state_->cancelled = true;
    *state_->stopped = true;
    for (auto& [index, request] : state_->running)
        request.Abort();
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
