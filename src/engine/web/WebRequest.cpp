/*
 * Collects a request's settings in a shared WebTransfer and hands it once to the network worker.
 * Every setter goes through Editable(), which throws after sending, so the worker reads a
 * configuration that no setter changes. Both Send() forms end in Start(); the Task form passes a
 * callback that completes the task's source.
 */
#include "engine/web/WebRequest.h"

#include <stdexcept>

#include "engine/MainThread.h"
#include "engine/TaskCompletionSource.h"
#include "engine/web/WebWorker.h"

namespace qel::engine {

WebRequest::WebRequest(Method method, std::string url) : transfer_(std::make_shared<detail::WebTransfer>())
{
    transfer_->config.method = method;
    transfer_->config.url = std::move(url);
}

WebRequest WebRequest::Post(std::string url, std::string body)
{
    WebRequest request(Method::Post, std::move(url));
    request.SetBody(std::move(body));
    return request;
}

WebRequest WebRequest::Put(std::string url, std::string body)
{
    WebRequest request(Method::Put, std::move(url));
    request.SetBody(std::move(body));
    return request;
}

detail::WebTransfer& WebRequest::Editable()
{
    if (transfer_->sent)
        throw std::logic_error("WebRequest " + transfer_->config.url + ": already sent; a request is sent once");
    return *transfer_;
}

WebRequest& WebRequest::SetMethodName(std::string name)
{
    Editable().config.methodName = std::move(name);
    return *this;
}

WebRequest& WebRequest::SetHeader(std::string name, std::string value)
{
    Editable().config.headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::SetBody(std::string body)
{
    Editable().config.body = std::move(body);
    return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds)
{
    if (seconds < 0)
        throw std::invalid_argument("WebRequest::SetTimeout: negative time limit");
    Editable().config.timeoutSeconds = seconds;
    return *this;
}

WebRequest& WebRequest::SetIdleTimeout(double seconds)
{
    if (seconds < 0)
        throw std::invalid_argument("WebRequest::SetIdleTimeout: negative time limit");
    Editable().config.idleTimeoutSeconds = seconds;
    return *this;
}

// Both ends are inclusive: (0, 0) asks for one byte, (100, 199) for a hundred.
WebRequest& WebRequest::SetRange(std::int64_t first, std::optional<std::int64_t> last)
{
    if (first < 0 || (last && *last < first))
        throw std::invalid_argument("WebRequest::SetRange: the range is empty or negative");
    // Editable() comes first, so a request already sent throws before either end is changed; the
    // next line can then write directly.
    Editable().config.rangeFirst = first;
    transfer_->config.rangeLast = last;
    return *this;
}

WebRequest& WebRequest::SetMaxBodySize(std::size_t bytes)
{
    Editable().config.maxBodyBytes = bytes;
    return *this;
}

WebRequest& WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler)
{
    Editable().handler = std::move(handler);
    return *this;
}

WebRequest& WebRequest::SetProgressCallback(ProgressCallback progress)
{
    Editable().progress = std::move(progress);
    return *this;
}

WebRequest& WebRequest::DeliverOnNetworkThread()
{
    Editable().config.onNetworkThread = true;
    return *this;
}

Task<WebResult> WebRequest::Send()
{
    TaskCompletionSource<WebResult> source;
    auto task = source.GetTask();
    // The callback holds its own copy of the source, since the local one is gone before the answer
    // arrives.
    Start([source](WebResult result) mutable { source.SetResult(std::move(result)); });
    return task;
}

void WebRequest::Send(Callback done)
{
    if (!done)
        throw std::invalid_argument("WebRequest::Send: the callback is empty");
    Start(std::move(done));
}

// The callback and the sent mark are set before the hand-over, because the worker may finish the
// transfer at once and takes the callback away when it does.
void WebRequest::Start(Callback done)
{
    if (!transfer_->config.onNetworkThread && !MainThread::IsMainThread())
        throw std::logic_error("WebRequest::Send called off the main thread");
    Editable().done = std::move(done);
    transfer_->sent = true;
    WebWorker::Instance().Start(transfer_);
}

// The flag is set before the wake-up so the woken worker finds it. Before sending, the flag just
// stays set: a later Send() then ends with Aborted before any transfer work.
void WebRequest::Abort()
{
    transfer_->abortRequested = true;
    if (transfer_->sent)
        WebWorker::Instance().Wake();
}

} // namespace qel::engine
