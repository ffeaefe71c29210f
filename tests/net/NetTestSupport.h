// Shared pieces of the packet-stream tests: a loopback TCP pair, a thread-safe mailbox for what
// reader callbacks report, a log capture, and a guard that restores the shared stream settings.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "net/Bytes.h"
#include "net/PackStream.h"
#include "net/TcpClient.h"
#include "net/TcpListener.h"

namespace qel::test {

using namespace std::chrono_literals;

// Long enough never to be reached by a working reader, short enough to fail a hung test.
constexpr auto Patience = 5s;

template <class T>
class Mailbox {
public:
    void Push(T value)
    {
        std::lock_guard lock(mutex);
        items.push_back(std::move(value));
        arrived.notify_all();
    }
    std::optional<T> Pop(std::chrono::milliseconds limit = Patience)
    {
        std::unique_lock lock(mutex);
        if (!arrived.wait_for(lock, limit, [&] { return !items.empty(); }))
            return std::nullopt;
        T value = std::move(items.front());
        items.pop_front();
        return value;
    }
    std::vector<T> TakeAll()
    {
        std::lock_guard lock(mutex);
        std::vector<T> all(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items.clear();
        return all;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<T> items;
};

// Both ends of one loopback connection; closing them on destruction ends any reader left on them.
struct LoopbackPair {
    std::shared_ptr<TcpClient> local;
    std::shared_ptr<TcpClient> peer;

    LoopbackPair()
    {
        TcpListener listener("127.0.0.1", 0);
        peer = TcpClient::Connect("127.0.0.1", listener.LocalPort());
        local = listener.AcceptTcpClient();
    }
    ~LoopbackPair()
    {
        if (local)
            local->Close();
        if (peer)
            peer->Close();
    }
    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;
};

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes FrameOf(Bytes body)
{
    PackStream::Frame(body, static_cast<int>(body.size()));
    return body;
}

inline void SendBody(TcpClient& client, Bytes body)
{
    PackStream::SlicesTcpSendToClient(client, body, static_cast<int>(body.size()));
}

// Reads from client until the parser holds a body; none when the stream ends or stays silent.
inline std::optional<Bytes> ReadBody(TcpClient& client, PackStream& parser)
{
    Bytes buffer(256);
    while (parser.PackgeQueue.empty()) {
        ReceiveResult result = client.Receive(buffer, Patience);
        if (result.status != ReceiveStatus::Received)
            return std::nullopt;
        parser.Write(buffer, static_cast<int>(result.count));
    }
    Bytes body = std::move(parser.PackgeQueue.front());
    parser.PackgeQueue.pop_front();
    return body;
}

inline std::optional<Bytes> ReadBody(TcpClient& client)
{
    PackStream parser;
    return ReadBody(client, parser);
}

// Restores every shared stream setting when the test ends, whatever it changed.
class SettingsGuard {
public:
    ~SettingsGuard()
    {
        PackStream::BufferSize = bufferSize;
        PackStream::PackHead = head;
        PackStream::PackQuit = quit;
        PackStream::PackHeart = heart;
        PackStream::PackRegister = registration;
        PackStream::PackStandingLength = standingLength;
        PackStream::ReceiveTimeout = timeout;
    }

private:
    std::int32_t bufferSize = PackStream::BufferSize;
    Bytes head = PackStream::PackHead;
    Bytes quit = PackStream::PackQuit;
    Bytes heart = PackStream::PackHeart;
    Bytes registration = PackStream::PackRegister;
    std::uint8_t standingLength = PackStream::PackStandingLength;
    std::chrono::milliseconds timeout = PackStream::ReceiveTimeout;
};

// Collects log lines that start with prefix, from any thread, for as long as it lives.
class LogCapture {
public:
    explicit LogCapture(std::string prefix)
        : lines(std::make_shared<Mailbox<std::string>>()),
          listener([lines = lines, prefix = std::move(prefix)](engine::LogLevel, std::string_view text) {
              if (text.starts_with(prefix))
                  lines->Push(std::string(text));
          })
    {
    }
    std::vector<std::string> Lines() { return lines->TakeAll(); }

private:
    std::shared_ptr<Mailbox<std::string>> lines;
    engine::ScopedLogListener listener;
};

} // namespace qel::test
