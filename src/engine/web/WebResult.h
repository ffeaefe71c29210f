// What one web request ended with: the answer's status line, headers and body (unless a download
// handler took the body), or the transport error that stopped it. A plain value handed to the
// requester on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::engine {

enum class WebError {
    None,
    Timeout,       // the time limit passed, or no data arrived for the idle limit
    Connect,       // the server could not be reached
    Tls,           // the peer's certificate or the TLS handshake was refused
    Aborted,       // Abort() was called, or the network worker shut down
    Stopped,       // the download handler asked to stop
    Transfer,      // the connection broke or the answer was malformed
    TooLarge,      // the answer's body passed the request's size limit
};

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebResult {
    WebError error = WebError::None;
    std::string errorText; // empty when error is None
    long statusCode = 0;   // 0 when no answer arrived
    WebHeaders headers;    // in the order the server sent them
    std::string body;      // empty when a download handler received the body

    // The transfer finished and the server answered with a 2xx status.
    bool Succeeded() const { return error == WebError::None && statusCode >= 200 && statusCode < 300; }
    // The first header of that name (case-insensitive), or empty.
    std::string_view Header(std::string_view name) const;
    // "HTTP 404", or the transport error's text: what went wrong, for logs and error messages.
    std::string Describe() const;
};

} // namespace qel::engine
