/*
 * Runs the receive loop of one TCP connection and hands complete bodies to a callback. Run wraps
 * Loop, which feeds received bytes to the parser, and DeliverQueued then empties its queue. The
 * loop ends on a quit message, a closed connection, a timeout or an error, after which Run calls
 * the end callback with the outcome.
 */
#include "net/TcpPackReader.h"

#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/Log.h"

namespace qel {

using engine::Log;

TcpPackReader::TcpPackReader(int readerId, std::shared_ptr<TcpClient> tcpClient, int buffSize, bool heart,
                             PackStream::TcpMessageCallback onMessageCallback, PackStream::EndCallback onEndCallback)
    : id(readerId), client(std::move(tcpClient)), isHeart(heart), onMessage(std::move(onMessageCallback)),
      onEnd(std::move(onEndCallback))
{
    if (!client)
        throw std::invalid_argument(fmt::format("TCP packet reader {} started without a client", id));
    if (buffSize < 1)
        throw std::invalid_argument(fmt::format("TCP packet reader {} needs a buffer of 1 byte or more, got {}", id, buffSize));
    buffer.resize(static_cast<std::size_t>(buffSize));
    // Without heartbeat mode limit stays unset, so Receive waits indefinitely.
    if (isHeart)
        limit = PackStream::ReceiveTimeout;
}

void TcpPackReader::Run()
{
    // Stays true when Loop throws, so an exception from the parser or the message callback is
    // reported as a failure.
    bool failed = true;
    try {
        failed = Loop();
    } catch (const std::exception& e) {
        Log::Error("TCP packet reader {} on {} stopped: {}", id, client->RemoteEndPoint().ToString(), e.what());
    }
    try {
        if (onEnd)
            onEnd(failed);
    } catch (const std::exception& e) {
        Log::Error("TCP packet reader {}: the end callback failed: {}", id, e.what());
    }
}

bool TcpPackReader::Loop()
{
    while (client->Connected()) {
        const ReceiveResult result = client->Receive(buffer, limit);
        switch (result.status) {
        case ReceiveStatus::Received:
            // One receive may complete no body or several, so the whole queue is drained before
            // the next one.
            stream.Write(buffer, static_cast<int>(result.count));
            if (DeliverQueued())
                return false;
            break;
        case ReceiveStatus::Closed:
            // A lost connection, not a failure of this reader.
            return false;
        case ReceiveStatus::TimedOut:
            // limit is set here, because a wait without one cannot time out.
            return Fail(fmt::format("no bytes for {} ms", limit->count()));
        case ReceiveStatus::Failed:
            return Fail(std::generic_category().message(result.error));
        }
    }
    return false;
}

// Returns true once a quit message was answered; bodies queued behind it are not delivered.
bool TcpPackReader::DeliverQueued()
{
    auto& queue = stream.PackgeQueue;
    while (!queue.empty()) {
        Bytes body = std::move(queue.front());
        queue.pop_front();
        if (body == PackStream::PackQuit) {
            SendQuit();
            return true;
        }
        // Outside heartbeat mode such a body goes to onMessage like any other.
        if (isHeart && body == PackStream::PackHeart)
            continue;
        if (onMessage)
            onMessage(client, std::move(body));
        // Paces delivery: ten queued messages take at least 10 ms, while skipped heartbeats cost
        // nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void TcpPackReader::SendQuit()
{
    // Framing rewrites its buffer in place, so a copy is sent and the shared marker stays intact.
    reply = PackStream::PackQuit;
    PackStream::SendTcpFrame(*client, reply, static_cast<int>(reply.size()), true);
}

bool TcpPackReader::Fail(const std::string& reason)
{
    Log::Warning("TCP packet reader {} on {}: {}", id, client->RemoteEndPoint().ToString(), reason);
    // True after a timeout, whereas a failed receive has already cleared the flag and no quit is
    // sent.
    if (client->Connected())
        SendQuit();
    return true;
}

} // namespace qel
