// One HTTP(S) request: built and sent on the main thread, run by the network worker, answered on
// the main thread at a frame boundary (as a Task or through a callback), unless it is delivered
// on the network thread. The whole answer arrives
// in memory unless a DownloadHandler takes the body. TLS peers are always verified; only http and
// https URLs are accepted. A request is sent once; Abort() ends it early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebResult.h"
#include "engine/web/WebTransfer.h"

namespace qel::engine {

class WebRequest {
public:
    using Method = detail::WebMethod;
    using ProgressCallback = detail::WebTransfer::ProgressCallback; // total is -1 when unknown
    using Callback = std::function<void(WebResult)>;

    WebRequest(Method method, std::string url);

    static WebRequest Get(std::string url) { return WebRequest(Method::Get, std::move(url)); }
    static WebRequest Head(std::string url) { return WebRequest(Method::Head, std::move(url)); }
    static WebRequest Post(std::string url, std::string body);
    static WebRequest Put(std::string url, std::string body);

    // Sends name as the request's method (DELETE, or a GET that carries a body) while the body
    // and the answer are handled as for the method given at construction.
    WebRequest& SetMethodName(std::string name);
    // Headers go out in the order they were set.
    WebRequest& SetHeader(std::string name, std::string value);
    WebRequest& SetBody(std::string body);
    // The whole transfer must end within seconds (0: no limit).
    WebRequest& SetTimeout(double seconds);
    // The transfer fails when no data arrives for seconds (checked about once a second; 0: no limit).
    WebRequest& SetIdleTimeout(double seconds);
    // Asks for bytes first..last (to the end when last is absent).
    WebRequest& SetRange(std::int64_t first, std::optional<std::int64_t> last = std::nullopt);
    // An answer body held in memory larger than bytes ends the request with WebError::TooLarge.
    WebRequest& SetMaxBodySize(std::size_t bytes);
    WebRequest& SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
    WebRequest& SetProgressCallback(ProgressCallback progress);
    // The download handler and the completion are called on the network worker thread, at once,
    // instead of on the main thread at a frame boundary; they must be quick and thread-safe. Such
    // a request may be sent from any thread, so that work off the main thread never waits for
    // frames.
    WebRequest& DeliverOnNetworkThread();

    // Transport failures and HTTP error statuses come back in the result, never as exceptions.
    Task<WebResult> Send();
    void Send(Callback done);
    // Ends a request in flight with WebError::Aborted; no effect once it has ended.
    void Abort();

private:
    void Start(Callback done);
    detail::WebTransfer& Editable();

    std::shared_ptr<detail::WebTransfer> transfer_;
};

} // namespace qel::engine
