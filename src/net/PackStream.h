// The framed packet stream: the shared settings (markers and sizes), the parser that reassembles
// frames from received chunks, and the operations that frame and send bodies or start readers.
// A PackStream instance belongs to one reader and is used on that reader's thread only. The static
// settings are read by every reader and sender without a lock: change them only while none runs.
// The settings and the static operations are visible to scripts, and each such operation carries
// a hot-patch slot, so they are for the main thread; the parser, readers and senders use the
// unpatched helpers behind them (SendTcpFrame, SendUdpFrame and private ones), so that a script's
// patch never runs on a reader's thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>

#include "engine/Describe.h"
#include "lua/HotfixSlot.h"
#include "net/Bytes.h"
#include "net/EndPoint.h"

namespace qel {

class TcpClient;
class UdpSocket;

class PackStream {
    QEL_CLASS(PackStream, (),
              (BufferSize, PackHead, PackQuit, PackHeart, PackRegister, PackStandingLength, PackHeadLength,
               VerificationHead, EqualsBytes, VerificationReach, PrintByte, Frame, StartTcpResolving,
               StartUdpResolving, TcpSendToClientEntire, SlicesTcpSendToClient, UdpSendToClientEntire,
               (int(UdpSocket&, const EndPoint&, Bytes&, int))SlicesUdpSendToClient),
              (), ())
    QEL_HOTFIX_CLASS(PackStream)

    using TcpMessageCallback = std::function<void(const std::shared_ptr<TcpClient>& client, Bytes body)>;
    using UdpLinkCallback = std::function<void(const EndPoint& remote)>;
    using UdpMessageCallback =
        std::function<void(const std::shared_ptr<UdpSocket>& socket, const EndPoint& remote, Bytes body)>;
    using EndCallback = std::function<void(bool failed)>;

    // Slice size of sliced sending and the receive buffer size of the UDP reader.
    static inline std::int32_t BufferSize = 2;
    static inline Bytes PackHead = {1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1};
    static inline Bytes PackQuit = {1, 2, 3, 4, 5, 6, 7, 8, 0xFE, 8, 7, 6, 5, 4, 3, 2, 1};
    static inline Bytes PackHeart = {1, 2, 3, 4, 5, 6, 7, 8, 0xFD, 8, 7, 6, 5, 4, 3, 2, 1};
    static inline Bytes PackRegister = {1, 2, 3, 4, 5, 6, 7, 8, 0xFC, 8, 7, 6, 5, 4, 3, 2, 1};
    // Size of the length field, 1 to 4 bytes; with 4 the length is signed.
    static inline std::uint8_t PackStandingLength = 4;
    // Silence after which a heartbeat-mode TCP reader or a UDP server reader gives up.
    static inline std::chrono::milliseconds ReceiveTimeout{10000};

    // Head marker plus length field; throws when PackStandingLength is out of range.
    static std::size_t PackHeadLength();

    // Body length of the frame being read; 0 while a head is being read.
    std::int32_t PackLength = 0;
    // Complete bodies, oldest first.
    std::deque<Bytes> PackgeQueue;

    // Feeds the first length bytes of data into the parser; complete bodies join PackgeQueue.
    void Write(std::span<const std::uint8_t> data, int length);
    // Forgets the frame being read and every queued body.
    void Rest();
    void ResetLength();
    // Whether head from start to its end equals as many leading bytes of PackHead.
    bool Compare(std::span<const std::uint8_t> head, std::size_t start) const;
    // Keeps of a rejected head only its longest tail that can still begin a head marker.
    void CorrectHeadPosition(std::span<const std::uint8_t> head);
    // Bytes gathered for the current head or body, and the memory held for them.
    std::int32_t AddLength() const { return _addLength; }
    std::size_t BufferCapacity() const { return _stream.capacity(); }

    // The body length a head announces (may be 0 or negative), or 0 when bts is not a head.
    static std::int32_t VerificationHead(const Bytes& bts);
    static bool EqualsBytes(const Bytes& bts1, const Bytes& bts2);
    // The user id of a register message (also put at the start of ms), or -1.
    static std::int32_t VerificationReach(Bytes& ms, const Bytes& bts);
    // Logs "id:<id> -> Pack:" and every byte in decimal, each followed by a space.
    static void PrintByte(int id, const Bytes& data);
    // Rewrites the first length bytes of ms into a frame holding them; ms is then exactly that
    // frame. Returns the frame length; throws when the body is empty, too long or not in ms.
    static int Frame(Bytes& ms, int length);

    // Starts a reader on a connected client, on a pooled worker when isTask, else on its own thread.
    // With isHeart the reader drops heartbeat bodies and gives up after ReceiveTimeout of silence.
    // The callbacks run on the reader's thread; an empty callback is skipped.
    static void StartTcpResolving(int id, std::shared_ptr<TcpClient> client, int buffSize, bool isTask, bool isHeart,
                                  TcpMessageCallback onMessageCallback, EndCallback onEndCallback);
    // Starts a reader on a bound UDP socket, on a pooled worker when isServer (which also gives up
    // after ReceiveTimeout of silence), else on its own thread. ms becomes its reply buffer.
    static void StartUdpResolving(std::shared_ptr<UdpSocket> socket, Bytes ms, bool isServer,
                                  UdpLinkCallback onLinkCallback, UdpMessageCallback onMessageCallback,
                                  EndCallback onEndCallback);

    // Each sends the first length bytes of ms as one frame and returns the frame length, or 0 when
    // nothing could be sent (a TCP client that is not connected, a failed write or datagram).
    static int TcpSendToClientEntire(TcpClient& client, Bytes& ms, int length);
    static int SlicesTcpSendToClient(TcpClient& client, Bytes& ms, int length);
    static int UdpSendToClientEntire(UdpSocket& client, const EndPoint& point, Bytes& ms, int length);
    static int SlicesUdpSendToClient(UdpSocket& client, const EndPoint& point, Bytes& ms, int length);
    // Puts data at the start of ms, then sends it sliced.
    static int SlicesUdpSendToClient(UdpSocket& client, const EndPoint& point, Bytes& ms,
                                     std::span<const std::uint8_t> data);

    // The unpatched senders behind the four operations above: whole (one write or datagram) or sliced.
    static int SendTcpFrame(TcpClient& client, Bytes& ms, int length, bool sliced);
    static int SendUdpFrame(UdpSocket& client, const EndPoint& point, Bytes& ms, int length, bool sliced);

    // The slice size for a frame of frameLength bytes under BufferSize.
    static std::size_t SliceLength(std::size_t frameLength);

private:
    // The unpatched bodies of PackHeadLength, VerificationHead, PrintByte and Frame.
    static std::size_t HeadSize();
    static std::int32_t AnnouncedLength(std::span<const std::uint8_t> head);
    static void LogBytes(int id, std::span<const std::uint8_t> data);
    static int FrameInPlace(Bytes& ms, int length);

    static std::size_t LengthFieldSize();
    std::size_t ReadHead(std::span<const std::uint8_t> bytes);
    std::size_t ReadBody(std::span<const std::uint8_t> bytes);
    // Appends bytes until wanted are gathered; returns how many it took.
    std::size_t Append(std::span<const std::uint8_t> bytes, std::size_t wanted);

    std::int32_t _addLength = 0;
    Bytes _stream;
};

} // namespace qel
