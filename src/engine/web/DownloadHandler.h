// Receives the body of a web request piece by piece instead of in memory (large downloads
// written to files). Owned by the request (shared); every call comes on the main thread, in
// order: ReceiveHead once when the answer's headers are in, ReceiveData per chunk, Complete once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/web/WebResult.h"

namespace qel::engine {

struct WebResponseHead {
    long statusCode = 0;
    std::int64_t contentLength = -1; // -1 when the server did not say
    WebHeaders headers;
};

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    virtual void ReceiveHead(const WebResponseHead& head) { (void)head; }
    // Returns false to stop the transfer; no further data is delivered then, and the request
    // ends with WebError::Stopped.
    virtual bool ReceiveData(std::span<const std::byte> chunk) = 0;
    // Always called last, also after a failure or a stop; result.body is empty.
    virtual void Complete(const WebResult& result) { (void)result; }
};

} // namespace qel::engine
