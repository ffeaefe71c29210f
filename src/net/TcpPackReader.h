// The loop of one TCP packet reader (started by PackStream::StartTcpResolving): reads chunks from
// its client, answers and ends on a quit body, hands other bodies to the message callback, and ends
// with the end callback. Shared by the job that runs it; lives on that worker's thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "net/PackStream.h"
#include "net/TcpClient.h"

namespace qel {

class TcpPackReader {
public:
    // Throws when the client is none or buffSize is below 1.
    TcpPackReader(int id, std::shared_ptr<TcpClient> client, int buffSize, bool isHeart,
                  PackStream::TcpMessageCallback onMessage, PackStream::EndCallback onEnd);

    // Reads until a quit, a read failure or the end of the connection, then calls the end callback.
    void Run();

private:
    // True when it ends as failed.
    bool Loop();
    // True when a quit body was answered, which ends the reader.
    bool DeliverQueued();
    void SendQuit();
    bool Fail(const std::string& reason);

    int id;
    std::shared_ptr<TcpClient> client;
    std::optional<std::chrono::milliseconds> limit;
    bool isHeart;
    PackStream::TcpMessageCallback onMessage;
    PackStream::EndCallback onEnd;
    PackStream stream;
    Bytes buffer;
    Bytes reply;
};

} // namespace qel
