/*
 * Runs web transfers on one thread around a libcurl multi handle. Start() queues a transfer and
 * wakes the loop, which configures an easy handle for it, drives it and collects its end.
 * Meanwhile libcurl's callbacks gather headers and body in the Active, or pass them to the
 * download handler. Every end, whether success, failure, abort or shut-down, goes through Finish()
 * and PostCompletion(), which hand the result over. The main thread and the worker share the queue
 * under a mutex, and the stop and abort flags as atomics.
 */
#include "engine/web/WebWorker.h"
#include "engine/TextTrim.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "engine/Log.h"
#include "engine/MainThread.h"

namespace qel::engine {

// libcurl keeps raw pointers to this object and its error buffer, so it must not be copied or
// change address; active_ holds it through unique_ptr for that reason.
struct WebWorker::Active {
    explicit Active(std::shared_ptr<detail::WebTransfer> t) : transfer(std::move(t)) {}
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;
    ~Active()
    {
        // The header list may be freed only once the transfer no longer runs; Finish() has taken
        // the handle off the multi handle by then.
        curl_slist_free_all(headerList);
        curl_easy_cleanup(easy);
    }

    std::shared_ptr<detail::WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WebResult result;
    bool headPosted = false;
    // Starts at -1 so that a first report of 0 bytes counts as a change.
    curl_off_t lastProgress = -1;
    // Starts at creation, so the time spent connecting counts towards the idle limit.
    std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();
    // This flag and tooLarge record why a callback ended the transfer; libcurl's code alone can't
    // tell these cases from an abort or a handler's stop.
    bool idleExpired = false;
    bool tooLarge = false;
};

namespace {

using detail::WebTransfer;

// Runs one handler call on the main thread; a handler that throws or says stop gets no more data.
template <class Call>
void CallHandler(WebTransfer& transfer, Call&& call)
{
    if (!transfer.handler || transfer.handlerStopped)
        return;
    // Stays false when the handler throws, so an exception counts as a stop.
    bool goOn = false;
    try {
        goOn = call(*transfer.handler);
    } catch (const std::exception& e) {
        Log::Error("The download handler of {} failed: {}", transfer.config.url, e.what());
    }
    if (!goOn) {
        // handlerStopped drops calls already queued on this thread; stopRequested tells the worker
        // to refuse further data.
        transfer.handlerStopped = true;
        transfer.stopRequested = true;
    }
}

// Runs job where the transfer's answers go: at once on the network thread, or posted to the main thread.
template <class Job>
void Deliver(bool onNetworkThread, Job&& job)
{
    if (onNetworkThread)
        job();
    else
        MainThread::Post(std::forward<Job>(job));
}

std::string Trim(std::string_view text)
{
    return std::string(Trimmed(text, " \t\r\n"));
}

} // namespace

// libcurl's callbacks reach the Active through their user pointer.
struct WebWorkerCallbacks {
    // Called at the end of the headers and again before each piece of body; the flag lets through
    // one head per answer.
    static void PostHead(WebWorker::Active& active)
    {
        if (active.headPosted)
            return;
        active.headPosted = true;
        if (!active.transfer->handler)
            return;
        WebResponseHead head;
        curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &head.statusCode);
        // Stays -1 when the server gave no length.
        curl_off_t length = -1;
        curl_easy_getinfo(active.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        head.contentLength = length;
        // Copied, not moved: the final result still needs the headers.
        head.headers = active.result.headers;
        Deliver(active.transfer->config.onNetworkThread, [transfer = active.transfer, head = std::move(head)] {
            CallHandler(*transfer, [&head](DownloadHandler& handler) {
                handler.ReceiveHead(head);
                return true;
            });
        });
    }

    // libcurl passes one header line at a time, without a terminating zero. "Content-Length:
    // 42\r\n" is stored as the pair "Content-Length" and "42".
    static size_t Header(char* data, size_t size, size_t count, void* user)
    {
        auto& active = *static_cast<WebWorker::Active*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new answer (after an interim 1xx or a redirect) replaces the headers so far.
            active.result.headers.clear();
            active.headPosted = false;
        } else if (Trim(line).empty()) {
            // The blank line ends a block of headers. After an interim answer such as 103 the
            // status is below 200, so no head is posted until the real answer's blank line.
            long status = 0;
            curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 200)
                PostHead(active);
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            active.result.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        // Any other count would make libcurl fail the transfer.
        return size * count;
    }

    static size_t Write(char* data, size_t size, size_t count, void* user)
    {
        auto& active = *static_cast<WebWorker::Active*>(user);
        // Taking fewer bytes than offered makes libcurl end with CURLE_WRITE_ERROR, which
        // Classify() turns into Stopped.
        if (active.transfer->stopRequested)
            return 0;
        PostHead(active);
        // Only body data restarts the idle clock; header lines don't.
        active.lastData = std::chrono::steady_clock::now();
        const size_t length = size * count;
        if (!active.transfer->handler) {
            const std::size_t limit = active.transfer->config.maxBodyBytes;
            // With a limit of 10 and 8 bytes held, a piece of 2 is accepted and one of 3 ends the
            // transfer. The limit covers only bodies kept in memory, not those a handler takes.
            if (limit > 0 && active.result.body.size() + length > limit) {
                active.tooLarge = true;
                return 0;
            }
            active.result.body.append(data, length);
            return length;
        }
        const auto* bytes = reinterpret_cast<const std::byte*>(data);
        if (active.transfer->config.onNetworkThread) {
            // The handler sees libcurl's own buffer, valid only during this call. Its stop takes
            // effect at once through the return value below.
            CallHandler(*active.transfer, [bytes, length](DownloadHandler& handler) {
                return handler.ReceiveData(std::span<const std::byte>(bytes, length));
            });
            return active.transfer->stopRequested ? 0 : length;
        }
        // The bytes are copied because the job runs later, when libcurl has reused its buffer. A
        // stop from the main thread is therefore noticed at a later piece or at completion.
        std::vector<std::byte> chunk(bytes, bytes + length);
        MainThread::Post([transfer = active.transfer, chunk = std::move(chunk)] {
            CallHandler(*transfer, [&chunk](DownloadHandler& handler) { return handler.ReceiveData(chunk); });
        });
        return length;
    }

    // libcurl also calls this while no data flows, which is what lets the idle limit notice a
    // stall. A nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
    static int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
    {
        auto& active = *static_cast<WebWorker::Active*>(user);
        if (active.transfer->abortRequested)
            return 1;
        const double idleLimit = active.transfer->config.idleTimeoutSeconds;
        const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - active.lastData;
        if (idleLimit > 0 && idle.count() > idleLimit) {
            active.idleExpired = true;
            return 1;
        }
        // Skips calls that bring no new byte count, so the main thread's queue isn't filled with
        // repeats. Progress is posted there even for transfers delivered on the network thread.
        if (active.transfer->progress && now != active.lastProgress) {
            active.lastProgress = now;
            MainThread::Post([transfer = active.transfer, now, total] {
                // libcurl reports an unknown total as 0, so an empty body also shows as -1.
                transfer->progress(now, total > 0 ? total : -1);
            });
        }
        return 0;
    }
};

namespace {

// libcurl copies the string options, so temporaries such as the range text may go; the request
// body and the header list are not copied and must outlive the transfer.
void Configure(WebWorker::Active& active)
{
    const auto& config = active.transfer->config;
    CURL* easy = active.easy;
    curl_easy_setopt(easy, CURLOPT_URL, config.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which don't suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate match the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebWorkerCallbacks::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &active);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebWorkerCallbacks::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebWorkerCallbacks::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &active);
    // Larger reads than the default 16 KB: fewer calls, and fewer chunks posted to the main thread.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);

    switch (config.method) {
    case detail::WebMethod::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case detail::WebMethod::Head:
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        break;
    case detail::WebMethod::Put:
        // The body options below would make this a POST; the custom name changes only the method
        // sent.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        [[fallthrough]];
    case detail::WebMethod::Post:
        // The body lives in the frozen configuration, which outlives the transfer.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(config.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, config.body.data());
        break;
    }
    // Comes after the switch so that a caller's method name also replaces "PUT".
    if (!config.methodName.empty())
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, config.methodName.c_str());

    for (const auto& [name, value] : config.headers)
        active.headerList = curl_slist_append(active.headerList, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    active.headerList = curl_slist_append(active.headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active.headerList);

    // Rounded up because 0 means no limit to libcurl: 0.0004 s becomes 1 ms, not an endless wait.
    if (config.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(config.timeoutSeconds * 1000)));
    // The idle limit is watched in the progress callback: libcurl's low-speed check averages
    // over several seconds and misses a stall after a burst.
    if (config.rangeFirst) {
        // 100 and 199 give "100-199"; without a last byte, "100-" asks for the rest.
        std::string range = std::to_string(*config.rangeFirst) + "-";
        if (config.rangeLast)
            range += std::to_string(*config.rangeLast);
        curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    }
}

// A stop shows as a write error when Write() refused data, or as success when the body was already
// complete. Other codes keep their own meaning even after a stop.
WebError Classify(CURLcode code, const WebTransfer& transfer)
{
    if (transfer.stopRequested && (code == CURLE_OK || code == CURLE_WRITE_ERROR))
        return WebError::Stopped;
    switch (code) {
    case CURLE_OK:
        return WebError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return WebError::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return WebError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return WebError::Tls;
    case CURLE_ABORTED_BY_CALLBACK:
        return WebError::Aborted;
    default:
        return WebError::Transfer;
    }
}

std::string ErrorText(WebError error, CURLcode code, const char* buffer)
{
    switch (error) {
    case WebError::None:
        return {};
    case WebError::Stopped:
        return "stopped by the download handler";
    case WebError::Aborted:
        return "aborted";
    default:
        // libcurl may leave the buffer empty; its general text for the code then stands in.
        return buffer[0] != '\0' ? std::string(buffer) : std::string(curl_easy_strerror(code));
    }
}

void PostCompletion(std::shared_ptr<WebTransfer> transfer, WebResult result)
{
    // The job owns the completion callback: when the job is dropped unrun (shut-down), the
    // awaiter's completion source goes with it instead of living on in a cycle with the coroutine
    // that holds this transfer.
    auto done = std::move(transfer->done);
    // Read before the transfer is moved into the job.
    const bool onNetworkThread = transfer->config.onNetworkThread;
    Deliver(onNetworkThread, [transfer = std::move(transfer), done = std::move(done), result = std::move(result)]() mutable {
        // The handler may have said stop after the worker already had the whole body.
        if (transfer->handlerStopped && result.error == WebError::None) {
            result.error = WebError::Stopped;
            result.errorText = transfer->config.url + ": " + ErrorText(WebError::Stopped, CURLE_OK, "");
        }
        // The handler completes first, while the result is still whole, since the callback takes
        // it by move. Complete() is called even after the handler stopped, and an exception from
        // it doesn't keep the callback from running.
        if (transfer->handler) {
            try {
                transfer->handler->Complete(result);
            } catch (const std::exception& e) {
                Log::Error("The download handler of {} failed: {}", transfer->config.url, e.what());
            }
        }
        if (done)
            done(std::move(result));
    });
}

} // namespace

WebWorker& WebWorker::Instance()
{
    // The main thread's queue must outlive the worker, which posts into it while stopping.
    MainThread::IsMainThread();
    static WebWorker worker;
    return worker;
}

WebWorker::WebWorker()
{
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error("WebWorker: libcurl could not be initialised");
    multi_ = curl_multi_init();
    if (!multi_)
        throw std::runtime_error("WebWorker: libcurl could not create its multi handle");
    // Started last, because Run() uses the multi handle at once.
    thread_ = std::thread([this] { Run(); });
}

// The flag is set before the wake-up so the loop sees it. The join lets FinishAll() release the
// easy handles before the multi handle and then libcurl itself are cleaned up.
WebWorker::~WebWorker()
{
    stopping_ = true;
    Wake();
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

void WebWorker::Start(std::shared_ptr<detail::WebTransfer> transfer)
{
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    Wake();
}

// curl_multi_wakeup may be called from any thread. A wake-up sent while the worker isn't polling
// makes its next poll return at once, so none is lost.
void WebWorker::Wake()
{
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebWorker::Run()
{
    auto* multi = static_cast<CURLM*>(multi_);
    while (!stopping_) {
        TakeIncoming();
        // Runs after the queue is taken and before any transfer work, so a request aborted before
        // or just after sending never starts.
        DropAborted();
        int running = 0;
        curl_multi_perform(multi, &running);
        CollectFinished();
        // Sleeps until there is socket activity, a wake-up or 100 ms have passed.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    FinishAll();
}

void WebWorker::TakeIncoming()
{
    std::vector<std::shared_ptr<detail::WebTransfer>> taken;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock, so senders don't wait while the handles are configured.
        taken.swap(incoming_);
    }
    for (auto& transfer : taken) {
        auto active = std::make_unique<Active>(std::move(transfer));
        active->easy = curl_easy_init();
        if (!active->easy) {
            // The requester still gets an answer, with WebError::Transfer; this Active never
            // enters active_.
            Finish(*active, CURLE_FAILED_INIT);
            continue;
        }
        Configure(*active);
        curl_multi_add_handle(static_cast<CURLM*>(multi_), active->easy);
        active_.push_back(std::move(active));
    }
}

void WebWorker::DropAborted()
{
    for (std::size_t i = 0; i < active_.size();) {
        if (active_[i]->transfer->abortRequested) {
            Finish(*active_[i], CURLE_ABORTED_BY_CALLBACK);
            // The next transfer moves into slot i, so the index stays.
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void WebWorker::CollectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        for (std::size_t i = 0; i < active_.size(); ++i) {
            if (active_[i]->easy == message->easy_handle) {
                // The message becomes invalid once Finish() removes the handle, so its result is
                // read as the argument and the message isn't touched again.
                Finish(*active_[i], message->data.result);
                active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

// Called once per transfer; the caller then discards the Active, whose result has been moved out.
void WebWorker::Finish(Active& active, int curlCode)
{
    const auto code = static_cast<CURLcode>(curlCode);
    if (active.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), active.easy);
        // Read on failure too: a transfer that broke midway keeps its status, and one without an
        // answer gives 0.
        curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &active.result.statusCode);
    }
    // The recorded causes come before libcurl's code, which would make these cases a plain
    // transfer error or an abort.
    if (active.tooLarge) {
        active.result.error = WebError::TooLarge;
        active.result.errorText = fmt::format("the answer is larger than {} bytes", active.transfer->config.maxBodyBytes);
        // A partial body is not handed out.
        active.result.body.clear();
    } else if (active.idleExpired) {
        active.result.error = WebError::Timeout;
        active.result.errorText = fmt::format("no data for {} s", active.transfer->config.idleTimeoutSeconds);
    } else {
        active.result.error = Classify(code, *active.transfer);
        active.result.errorText = ErrorText(active.result.error, code, active.errorBuffer);
    }
    if (active.result.error != WebError::None)
        active.result.errorText = active.transfer->config.url + ": " + active.result.errorText;
    PostCompletion(active.transfer, std::move(active.result));
}

// Takes the queue one last time, so requests sent just before the stop also end with a result.
void WebWorker::FinishAll()
{
    TakeIncoming();
    for (auto& active : active_) {
        active->transfer->abortRequested = true;
        Finish(*active, CURLE_ABORTED_BY_CALLBACK);
    }
    active_.clear();
}

} // namespace qel::engine
