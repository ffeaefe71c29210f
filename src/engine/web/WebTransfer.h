// The state one web request shares between the main thread, which configures it and receives
// its callbacks, and the network worker, which runs it. Internal to the web layer: the
// configuration is frozen once sent; the flags are the only fields both threads touch.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/web/DownloadHandler.h"
#include "engine/web/WebResult.h"

namespace qel::engine::detail {

enum class WebMethod { Get, Post, Put, Head };

struct WebRequestConfig {
    WebMethod method = WebMethod::Get;
    std::string url;
    std::string methodName; // sent instead of the method's own name when not empty
    WebHeaders headers;
    std::string body;
    double timeoutSeconds = 0;     // 0: no limit
    double idleTimeoutSeconds = 0; // 0: no limit
    std::optional<std::int64_t> rangeFirst;
    std::optional<std::int64_t> rangeLast;
    std::size_t maxBodyBytes = 0; // 0: no limit
    bool onNetworkThread = false;  // handler and completion called on the network worker
};

struct WebTransfer {
    using ProgressCallback = std::function<void(std::int64_t received, std::int64_t total)>;

    WebRequestConfig config;
    std::shared_ptr<DownloadHandler> handler;
    ProgressCallback progress;
    std::function<void(WebResult)> done;

    std::atomic<bool> abortRequested{false};
    std::atomic<bool> stopRequested{false};

    // The sending thread only.
    bool sent = false;
    // The thread that receives the handler calls (main, or the network worker) only.
    bool handlerStopped = false;
};

} // namespace qel::engine::detail
