/*
 * Turns the datagrams of one socket into packet bodies and hands them out until receiving ends.
 * Run calls Loop, which receives into one fixed buffer, writes the bytes to the packet stream and
 * lets DeliverQueued work through the stream's queue before the next receive. Callbacks therefore
 * run on the reading thread, and a slow one delays receiving. Whether Loop ends by returning or by
 * a std::exception, Run goes on to the end callback.
 */
#include "net/UdpPackReader.h"

#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/Log.h"

namespace qel {

using engine::Log;

UdpPackReader::UdpPackReader(std::shared_ptr<UdpSocket> udpSocket, Bytes ms, bool isServer,
                             PackStream::UdpLinkCallback onLinkCallback, PackStream::UdpMessageCallback onMessageCallback,
                             PackStream::EndCallback onEndCallback)
    : socket(std::move(udpSocket)), reply(std::move(ms)), onLink(std::move(onLinkCallback)),
      onMessage(std::move(onMessageCallback)), onEnd(std::move(onEndCallback))
{
    // The parameter has been moved from by now, so it is the member that is tested.
    if (!socket)
        throw std::invalid_argument("UDP packet reader started without a socket");
    if (PackStream::BufferSize < 1)
        throw std::invalid_argument(fmt::format("BufferSize must be 1 or more, is {}", PackStream::BufferSize));
    buffer.resize(static_cast<std::size_t>(PackStream::BufferSize));
    // Without isServer the limit stays empty and is passed on that way to each receive.
    if (isServer)
        limit = PackStream::ReceiveTimeout;
}

void UdpPackReader::Run()
{
    try {
        Loop();
    } catch (const std::exception& e) {
        Log::Error("UDP packet reader on {} stopped: {}", socket->LocalEndPoint().ToString(), e.what());
    }
    // A try of its own lets the end callback run after Loop has thrown, and keeps its
    // std::exception from leaving the job.
    try {
        if (onEnd)
            onEnd(true);
    } catch (const std::exception& e) {
        Log::Error("UDP packet reader on {}: the end callback failed: {}", socket->LocalEndPoint().ToString(), e.what());
    }
}

void UdpPackReader::Loop()
{
    const std::string local = socket->LocalEndPoint().ToString();
    EndPoint sender;
    for (;;) {
        const ReceiveResult result = socket->ReceiveFrom(buffer, limit, sender);
        switch (result.status) {
        case ReceiveStatus::Received: break;
        case ReceiveStatus::Closed: return;
        case ReceiveStatus::TimedOut:
            Log::Warning("UDP packet reader on {}: no datagram for {} ms", local, limit->count());
            return;
        case ReceiveStatus::Failed:
            Log::Warning("UDP packet reader on {}: {}", local, std::generic_category().message(result.error));
            return;
        }
        // The count is the datagram's full length, so it can exceed the buffer: with 1024 bytes of
        // buffer, 1024 fit and 1025 are dropped.
        if (result.count > buffer.size()) {
            // Feeding the cut datagram would corrupt the frame it belongs to.
            Log::Warning("UDP packet reader on {}: dropped a datagram of {} bytes from {} that does not fit the "
                         "receive buffer of {} bytes", local, result.count, sender.ToString(), buffer.size());
            continue;
        }
        // UDP allows empty datagrams; there is nothing to feed, and the pause keeps a run of them
        // from spinning the loop.
        if (result.count == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        stream.Write(buffer, static_cast<int>(result.count));
        DeliverQueued(sender);
    }
}

void UdpPackReader::DeliverQueued(const EndPoint& sender)
{
    auto& queue = stream.PackgeQueue;
    while (!queue.empty()) {
        // The body leaves the queue before its callback runs, so a callback that throws does not
        // leave it queued.
        Bytes body = std::move(queue.front());
        queue.pop_front();
        if (body == PackStream::PackQuit) {
            // The rest of the queue waits for the next datagram; the reader goes on.
            reply = PackStream::PackQuit;
            PackStream::SendUdpFrame(*socket, sender, reply, static_cast<int>(reply.size()), true);
            return;
        }
        if (body == PackStream::PackRegister) {
            if (onLink)
                onLink(sender);
        } else if (onMessage) {
            onMessage(socket, sender, std::move(body));
        }
        // The pause follows each delivered body, so 100 queued bodies hold up the next receive for
        // at least 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace qel
