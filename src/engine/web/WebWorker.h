// The network worker: one thread that owns the process's single libcurl multi handle and runs
// every web request on it. Created on first use and stopped at process exit,
// which ends the requests still running with WebError::Aborted. Requests are handed over from
// the main thread (or, when delivered on the network thread, from any thread); what they report
// is posted back to the main thread, or handed over at once on this thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/WebTransfer.h"

namespace qel::engine {

class WebWorker {
public:
    static WebWorker& Instance();

    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;
    ~WebWorker();

    void Start(std::shared_ptr<detail::WebTransfer> transfer);
    // Wakes the worker so that it sees a transfer's abort flag at once.
    void Wake();

    // One running transfer with its libcurl handle; worker thread only.
    struct Active;

private:
    WebWorker();

    void Run();
    void TakeIncoming();
    void DropAborted();
    void CollectFinished();
    void Finish(Active& active, int curlCode);
    void FinishAll();

    void* multi_ = nullptr; // CURLM*, kept out of this header
    std::mutex mutex_;
    std::vector<std::shared_ptr<detail::WebTransfer>> incoming_;
    std::atomic<bool> stopping_{false};
    // Worker thread only.
    std::vector<std::unique_ptr<Active>> active_;
    std::thread thread_;
};

} // namespace qel::engine
