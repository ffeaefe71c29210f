/*
 * Cuts a byte stream into bodies and wraps bodies into frames of mark, little-endian length and
 * body. Write feeds ReadHead while PackLength is 0 and ReadBody once a head is accepted; both
 * gather bytes in _stream through Append, and finished bodies go to PackgeQueue. Outgoing bodies
 * are framed by FrameInPlace, given a slice length and handed to the socket. Hot-patchable
 * operations such as Frame wrap helpers without a slot, which the internal paths call directly.
 */
#include "net/PackStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Log.h"
#include "net/LittleEndian.h"
#include "net/TcpClient.h"
#include "net/TcpPackReader.h"
#include "net/UdpPackReader.h"
#include "net/UdpSocket.h"
#include "net/WorkerPool.h"

namespace qel {

std::size_t PackStream::LengthFieldSize()
{
    if (PackStandingLength < 1 || PackStandingLength > 4)
        throw std::invalid_argument(fmt::format("PackStandingLength must be 1 to 4, is {}", PackStandingLength));
    return PackStandingLength;
}

std::size_t PackStream::PackHeadLength()
{
    QEL_HOTFIX_STATIC(PackHeadLength);
    return HeadSize();
}

std::size_t PackStream::HeadSize()
{
    return PackHead.size() + LengthFieldSize();
}

void PackStream::Write(std::span<const std::uint8_t> data, int length)
{
    if (length < 0 || static_cast<std::size_t>(length) > data.size())
        throw std::out_of_range(fmt::format("PackStream::Write of {} bytes from {} bytes", length, data.size()));
    // Each round takes at most the rest of one head or one body, so a call may finish several
    // bodies and leave a partial one for the next call. With 4-byte heads and 3-byte bodies, 10
    // bytes give one body and leave 3 bytes of the next head.
    auto rest = data.first(static_cast<std::size_t>(length));
    while (!rest.empty())
        rest = rest.subspan(PackLength == 0 ? ReadHead(rest) : ReadBody(rest));
}

std::size_t PackStream::ReadHead(std::span<const std::uint8_t> bytes)
{
    const std::size_t headLength = HeadSize();
    const std::size_t used = Append(bytes, headLength);
    if (static_cast<std::size_t>(_addLength) < headLength)
        return used;
    const std::span<const std::uint8_t> head(_stream.data(), headLength);
    const std::int32_t announced = AnnouncedLength(head);
    // A 4-byte field with its top bit set reads as negative and is rejected like a length of 0.
    if (announced >= 1) {
        PackLength = announced;
        // The body is gathered from the start of _stream, over the head, which is no longer
        // needed.
        _addLength = 0;
    } else {
        CorrectHeadPosition(head);
    }
    return used;
}

std::size_t PackStream::ReadBody(std::span<const std::uint8_t> bytes)
{
    const std::size_t used = Append(bytes, static_cast<std::size_t>(PackLength));
    if (_addLength == PackLength) {
        // Copies just PackLength bytes, since _stream is reused and may be longer from an earlier
        // body.
        PackgeQueue.emplace_back(_stream.begin(), _stream.begin() + PackLength);
        ResetLength();
    }
    return used;
}

std::size_t PackStream::Append(std::span<const std::uint8_t> bytes, std::size_t wanted)
{
    const auto gathered = static_cast<std::size_t>(_addLength);
    // The comparison keeps the unsigned subtraction from wrapping. With 3 of 4 bytes gathered and
    // 10 arriving, only 1 is taken and Write passes on the other 9.
    const std::size_t count = std::min(bytes.size(), wanted > gathered ? wanted - gathered : 0);
    // Grows only with the bytes that arrived, never with what a head announces.
    if (_stream.size() < gathered + count)
        _stream.resize(gathered + count);
    std::copy_n(bytes.begin(), count, _stream.begin() + static_cast<std::ptrdiff_t>(gathered));
    _addLength += static_cast<std::int32_t>(count);
    return count;
}

void PackStream::Rest()
{
    // Without this the next bytes would be taken for the remainder of an unfinished head or body.
    // The storage of _stream is kept for reuse.
    ResetLength();
    PackgeQueue.clear();
}

void PackStream::ResetLength()
{
    PackLength = 0;
    _addLength = 0;
}

bool PackStream::Compare(std::span<const std::uint8_t> head, std::size_t start) const
{
    if (start >= head.size())
        return false;
    // Near the end only the bytes left are compared, so the beginning of a mark counts as a match.
    const std::size_t count = std::min(head.size() - start, PackHead.size());
    return std::equal(head.begin() + static_cast<std::ptrdiff_t>(start),
                      head.begin() + static_cast<std::ptrdiff_t>(start + count), PackHead.begin());
}

void PackStream::CorrectHeadPosition(std::span<const std::uint8_t> head)
{
    // Looks for the first place where a mark may begin, to pick up the stream again after garbage.
    // With mark 7 8 and a 2-byte length, the gathered 5 7 8 3 matches at 1; 7 8 3 moves to the
    // front and one more byte completes the head.
    std::size_t start = 0;
    while (start < head.size() && !Compare(head, start))
        ++start;
    // A match at 0 means the mark was right but the length was not, so keeping the bytes would
    // fail again; no match leaves nothing to keep. Both start afresh.
    if (start == 0 || start == head.size()) {
        _addLength = 0;
        return;
    }
    const std::size_t tail = head.size() - start;
    // head may lie in _stream already, which is then long enough not to move.
    if (_stream.size() < tail)
        _stream.resize(tail);
    // The ranges may overlap; copying forwards is right because the target begins before the
    // source.
    std::copy(head.begin() + static_cast<std::ptrdiff_t>(start), head.end(), _stream.begin());
    _addLength = static_cast<std::int32_t>(tail);
}

std::int32_t PackStream::VerificationHead(const Bytes& bts)
{
    QEL_HOTFIX_STATIC(VerificationHead, bts);
    return AnnouncedLength(bts);
}

std::int32_t PackStream::AnnouncedLength(std::span<const std::uint8_t> head)
{
    const std::size_t field = LengthFieldSize();
    // A wrong size or mark gives 0, the same answer as an announced length of 0, so callers need
    // only one test.
    if (head.size() != PackHead.size() + field || !std::equal(PackHead.begin(), PackHead.end(), head.begin()))
        return 0;
    return static_cast<std::int32_t>(LittleEndian::ReadUnsigned(head.subspan(PackHead.size()), field));
}

bool PackStream::EqualsBytes(const Bytes& bts1, const Bytes& bts2)
{
    QEL_HOTFIX_STATIC(EqualsBytes, bts1, bts2);
    return bts1 == bts2;
}

std::int32_t PackStream::VerificationReach(Bytes& ms, const Bytes& bts)
{
    QEL_HOTFIX_STATIC(VerificationReach, ms, bts);
    // Accepts exactly the register mark followed by a 4-byte number; anything else gives -1 and
    // leaves ms alone.
    if (bts.size() != PackRegister.size() + 4 || !std::equal(PackRegister.begin(), PackRegister.end(), bts.begin()))
        return -1;
    if (ms.size() < 4)
        ms.resize(4);
    // The number's raw bytes stay in ms for the caller; bytes of ms after the first four are
    // unchanged.
    std::copy_n(bts.begin() + static_cast<std::ptrdiff_t>(PackRegister.size()), 4, ms.begin());
    return LittleEndian::ReadInt32(ms);
}

void PackStream::PrintByte(int id, const Bytes& data)
{
    QEL_HOTFIX_STATIC(PrintByte, id, data);
    LogBytes(id, data);
}

void PackStream::LogBytes(int id, std::span<const std::uint8_t> data)
{
    std::string bytes;
    for (std::uint8_t b : data)
        fmt::format_to(std::back_inserter(bytes), "{} ", b);
    engine::Log::Info("id:{} -> Pack:{}", id, bytes);
}

int PackStream::Frame(Bytes& ms, int length)
{
    QEL_HOTFIX_STATIC(Frame, ms, length);
    return FrameInPlace(ms, length);
}

int PackStream::FrameInPlace(Bytes& ms, int length)
{
    if (length < 0 || static_cast<std::size_t>(length) > ms.size())
        throw std::out_of_range(fmt::format("cannot frame {} bytes of a buffer of {} bytes", length, ms.size()));
    if (length == 0)
        throw std::invalid_argument("cannot frame an empty body: receivers take a length of 0 for garbage");
    const std::size_t field = LengthFieldSize();
    const auto bodyLength = static_cast<std::size_t>(length);
    // A 2-byte field holds bodies up to 65535 bytes. A 4-byte field holds any int, and skipping it
    // also avoids shifting a 32-bit size_t by its full width.
    if (field < 4 && (bodyLength >> (8 * field)) != 0)
        throw std::length_error(fmt::format("a body of {} bytes does not fit a length field of {} bytes", length, field));
    const std::size_t headLength = PackHead.size() + field;
    // Subtracting on the limit's side keeps the test itself from overflowing.
    if (bodyLength > static_cast<std::size_t>(std::numeric_limits<int>::max()) - headLength)
        throw std::length_error(fmt::format("a body of {} bytes makes too long a frame", length));
    const std::size_t frameLength = headLength + bodyLength;
    ms.resize(std::max(ms.size(), frameLength));
    // The body moves towards the end over itself, so it is copied last byte first, and before the
    // head is written over its old place. With a 4-byte head, a 5-byte body goes from 0 to 4 into
    // 4 to 8.
    std::copy_backward(ms.begin(), ms.begin() + length, ms.begin() + static_cast<std::ptrdiff_t>(frameLength));
    std::copy(PackHead.begin(), PackHead.end(), ms.begin());
    LittleEndian::Write(std::span(ms).subspan(PackHead.size()), bodyLength, field);
    // Drops leftovers behind the frame, because the senders transmit all of ms.
    ms.resize(frameLength);
    return static_cast<int>(frameLength);
}

std::size_t PackStream::SliceLength(std::size_t frameLength)
{
    if (BufferSize < 1)
        throw std::invalid_argument(fmt::format("BufferSize must be 1 or more, is {}", BufferSize));
    // Single precision on purpose: peers cut their slices the same way.
    const float count = std::ceil(static_cast<float>(frameLength) / static_cast<float>(BufferSize));
    // Evens out the slices instead of leaving a short last one: with BufferSize 1000, a frame of
    // 2500 bytes needs 3 slices, so the length is 834 and the last slice has 832.
    return static_cast<std::size_t>(std::max(1.0f, std::ceil(static_cast<float>(frameLength) / count)));
}

void PackStream::StartTcpResolving(int id, std::shared_ptr<TcpClient> client, int buffSize, bool isTask, bool isHeart,
                                   TcpMessageCallback onMessageCallback, EndCallback onEndCallback)
{
    QEL_HOTFIX_STATIC(StartTcpResolving, id, client, buffSize, isTask, isHeart, onMessageCallback, onEndCallback);
    auto reader = std::make_shared<TcpPackReader>(id, std::move(client), buffSize, isHeart,
                                                  std::move(onMessageCallback), std::move(onEndCallback));
    // The job shares ownership of the reader, which therefore lives until Run has returned though
    // nobody else keeps it.
    auto job = [reader] { reader->Run(); };
    if (isTask)
        WorkerPool::Run(job);
    else
        WorkerPool::RunDedicated(job);
}

void PackStream::StartUdpResolving(std::shared_ptr<UdpSocket> socket, Bytes ms, bool isServer,
                                   UdpLinkCallback onLinkCallback, UdpMessageCallback onMessageCallback,
                                   EndCallback onEndCallback)
{
    QEL_HOTFIX_STATIC(StartUdpResolving, socket, ms, isServer, onLinkCallback, onMessageCallback, onEndCallback);
    auto reader = std::make_shared<UdpPackReader>(std::move(socket), std::move(ms), isServer, std::move(onLinkCallback),
                                                  std::move(onMessageCallback), std::move(onEndCallback));
    auto job = [reader] { reader->Run(); };
    // A server's reader goes to Run, as a TCP reader does with isTask; a client's gets
    // RunDedicated.
    if (isServer)
        WorkerPool::Run(job);
    else
        WorkerPool::RunDedicated(job);
}

int PackStream::TcpSendToClientEntire(TcpClient& client, Bytes& ms, int length)
{
    QEL_HOTFIX_STATIC(TcpSendToClientEntire, client, ms, length);
    return SendTcpFrame(client, ms, length, false);
}

int PackStream::SlicesTcpSendToClient(TcpClient& client, Bytes& ms, int length)
{
    QEL_HOTFIX_STATIC(SlicesTcpSendToClient, client, ms, length);
    return SendTcpFrame(client, ms, length, true);
}

int PackStream::UdpSendToClientEntire(UdpSocket& client, const EndPoint& point, Bytes& ms, int length)
{
    QEL_HOTFIX_STATIC(UdpSendToClientEntire, client, point, ms, length);
    return SendUdpFrame(client, point, ms, length, false);
}

int PackStream::SlicesUdpSendToClient(UdpSocket& client, const EndPoint& point, Bytes& ms, int length)
{
    // The cast picks the overload taking a length; the name alone would be ambiguous with the span
    // overload below.
    QEL_HOTFIX_AT((static_cast<int (*)(UdpSocket&, const EndPoint&, Bytes&, int)>(&PackStream::SlicesUdpSendToClient)),
                  client, point, ms, length);
    return SendUdpFrame(client, point, ms, length, true);
}

int PackStream::SendTcpFrame(TcpClient& client, Bytes& ms, int length, bool sliced)
{
    // Tested before framing, so an unconnected client leaves ms as it was. After a failed send ms
    // already holds the frame, and must be refilled before another try or it would be framed
    // twice.
    if (!client.Connected())
        return 0;
    const int frameLength = FrameInPlace(ms, length);
    return client.Send(ms, sliced ? SliceLength(ms.size()) : ms.size()) ? frameLength : 0;
}

int PackStream::SendUdpFrame(UdpSocket& client, const EndPoint& point, Bytes& ms, int length, bool sliced)
{
    // Unlike the TCP path, this has no connection test, so ms is framed whatever the send returns.
    const int frameLength = FrameInPlace(ms, length);
    if (!client.SendTo(ms, sliced ? SliceLength(ms.size()) : ms.size(), point))
        return 0;
    LogBytes(sliced ? 3 : -1, ms);
    return frameLength;
}

int PackStream::SlicesUdpSendToClient(UdpSocket& client, const EndPoint& point, Bytes& ms,
                                      std::span<const std::uint8_t> data)
{
    // Must come before the narrowing to int in the last line.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error(fmt::format("a body of {} bytes makes too long a frame", data.size()));
    Bytes body(data.begin(), data.end()); // data may lie in ms
    // Replacing ms may free the bytes data points at; from here on only data.size() is used, which
    // the span stores itself.
    ms = std::move(body);
    return SendUdpFrame(client, point, ms, static_cast<int>(data.size()), true);
}

} // namespace qel
