#include "assets/PackageDownloader.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <numeric>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "assets/Sha256.h"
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

// Writes one transfer's body to the file's ".part", hashing what the file holds.
class PartFileWriter final : public engine::DownloadHandler {
public:
    // isCancelled: once true the writer touches the file no more (a newer downloader may own it).
    PartFileWriter(fs::path part, const BundleInfo& bundle, std::function<void(std::int64_t)> onBytes,
                   std::function<bool()> isCancelled)
        : part_(std::move(part)), bundle_(bundle), onBytes_(std::move(onBytes)), isCancelled_(std::move(isCancelled))
    {
        std::error_code error;
        if (fs::is_regular_file(part_, error)) {
            const auto size = fs::file_size(part_, error);
            if (!error && size < bundle_.size && size > 0) {
                resumeFrom_ = static_cast<std::int64_t>(size);
                hasher_.Update(ReadPart());
            }
        }
        fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (resumeFrom_ > 0 ? O_APPEND : O_TRUNC), 0644);
        if (fd_ < 0)
            writeError_ = "cannot write " + part_.string() + ": " + std::strerror(errno);
        written_ = resumeFrom_;
    }
    ~PartFileWriter() override { CloseFile(); }
    PartFileWriter(const PartFileWriter&) = delete;
    PartFileWriter& operator=(const PartFileWriter&) = delete;

    std::int64_t ResumeFrom() const { return resumeFrom_; }
    const std::string& WriteError() const { return writeError_; }
    const std::string& Refusal() const { return refusal_; }

    void ReceiveHead(const engine::WebResponseHead& head) override
    {
        if (isCancelled_()) {
            refusal_ = "cancelled";
            return;
        }
        const bool resumed = head.statusCode == 206 && resumeFrom_ > 0 && RangeStartsAt(head, resumeFrom_);
        if (resumed)
            return;
        if (head.statusCode == 200) {
            // A whole answer to a Range request starts the file over; it is never appended.
            Restart();
            return;
        }
        refusal_ = head.statusCode == 206 ? "an unexpected range answer" : "HTTP " + std::to_string(head.statusCode);
    }

    bool ReceiveData(std::span<const std::byte> chunk) override
    {
        if (!refusal_.empty() || !writeError_.empty() || isCancelled_())
            return false;
        if (written_ + static_cast<std::int64_t>(chunk.size()) > static_cast<std::int64_t>(bundle_.size)) {
            refusal_ = "more bytes than its manifest size";
            return false;
        }
        if (!WriteAll(chunk))
            return false;
        hasher_.Update(chunk);
        written_ += static_cast<std::int64_t>(chunk.size());
        onBytes_(written_);
        return true;
    }

    // After a clean transfer: checks and moves the file into place; the problem otherwise.
    std::string Commit(const fs::path& final)
    {
        if (written_ != static_cast<std::int64_t>(bundle_.size))
            return Discard("size " + std::to_string(written_) + " instead of " + std::to_string(bundle_.size));
        if (hasher_.Finish() != bundle_.sha256)
            return Discard("SHA-256 does not match the manifest");
        if (::fsync(fd_) != 0)
            return Discard("cannot flush " + part_.string() + ": " + std::strerror(errno));
        CloseFile();
        if (::rename(part_.c_str(), final.c_str()) != 0)
            return Discard("cannot rename " + part_.string() + ": " + std::strerror(errno));
        return {};
    }
    std::string Discard(std::string problem)
    {
        CloseFile();
        std::error_code ignored;
        fs::remove(part_, ignored);
        return problem;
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
    std::string ReadPart() const
    {
        std::string bytes(static_cast<std::size_t>(resumeFrom_), '\0');
        const int fd = ::open(part_.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = fd < 0 ? -1 : ::read(fd, bytes.data(), bytes.size());
        if (fd >= 0)
            ::close(fd);
        if (n != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot read " + part_.string());
        return bytes;
    }
    void Restart()
    {
        if (fd_ < 0)
            return;
        ::close(fd_);
        fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0)
            writeError_ = "cannot write " + part_.string() + ": " + std::strerror(errno);
        hasher_ = Sha256();
        written_ = 0;
    }
    bool WriteAll(std::span<const std::byte> chunk)
    {
        std::size_t done = 0;
        while (done < chunk.size()) {
            const ssize_t n = ::write(fd_, chunk.data() + done, chunk.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                writeError_ = "cannot write " + part_.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    void CloseFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    fs::path part_;
    BundleInfo bundle_;
    std::function<void(std::int64_t)> onBytes_;
    std::function<bool()> isCancelled_;
    Sha256 hasher_;
    std::int64_t resumeFrom_ = 0;
    std::int64_t written_ = 0;
    int fd_ = -1;
    std::string writeError_;
    std::string refusal_;
};

struct Attempt {
    bool ok = false;
    bool fatal = false; // retrying cannot help (the disk refused the write)
    std::string error;
};

Task<Attempt> TransferOnce(std::shared_ptr<State> state, std::size_t index, std::string server)
{
    const BundleInfo bundle = state->plan.files[index];
    const fs::path final = state->plan.folder / bundle.name;
    auto writer = std::make_shared<PartFileWriter>(state->plan.folder / (bundle.name + ".part"), bundle,
                                                   [state, index](std::int64_t bytes) {
                                                       state->Credit(index, bytes);
                                                       ReportSoon(state);
                                                   },
                                                   [state] { return state->cancelled; });
    if (!writer->WriteError().empty())
        co_return Attempt{false, true, writer->Discard(writer->WriteError())};
    state->Credit(index, writer->ResumeFrom());
    const std::string url = server + "/" + bundle.name;
    auto request = engine::WebRequest::Get(url);
    request.SetDownloadHandler(writer).SetIdleTimeout(state->plan.timeoutSeconds);
    if (writer->ResumeFrom() > 0)
        request.SetRange(writer->ResumeFrom());
    state->running.insert_or_assign(index, request);
    const engine::WebResult result = co_await request.Send();
    state->running.erase(index);
    if (!writer->WriteError().empty())
        co_return Attempt{false, true, writer->Discard(writer->WriteError())};
    if (!writer->Refusal().empty())
        co_return Attempt{false, false, url + ": " + writer->Refusal()};
    if (result.error != engine::WebError::None)
        co_return Attempt{false, false, result.Describe()};
    if (const auto problem = writer->Commit(final); !problem.empty())
        co_return Attempt{false, false, url + ": " + problem};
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
        RunSlot(state_);
}

void PackageDownloader::Cancel()
{
    state_->cancelled = true;
    for (auto& [index, request] : state_->running)
        request.Abort();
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
