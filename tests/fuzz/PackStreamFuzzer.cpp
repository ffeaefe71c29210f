// Feeds arbitrary bytes, cut into arbitrary chunks, into the packet parser and checks that it never
// crashes, never holds more memory than the bytes it was fed call for, yields the same bodies however
// the bytes are cut, and yields only bodies that were framed in the input, in order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "net/LittleEndian.h"
#include "net/PackStream.h"

namespace {

using qel::Bytes;
using qel::PackStream;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "packet parser fault: %s\n", what);
    std::abort();
}

void CheckState(const PackStream& stream, std::size_t fed)
{
    if (stream.PackLength < 0)
        Fail("negative body length in progress");
    const auto gathered = static_cast<std::size_t>(stream.AddLength());
    const std::size_t limit = stream.PackLength == 0 ? PackStream::PackHeadLength()
                                                     : static_cast<std::size_t>(stream.PackLength);
    if (gathered >= limit || gathered > fed)
        Fail("gathered more bytes than the head or body needs, or than were fed");
    // A vector at most doubles what it was asked to hold, and it is never asked for more than was fed.
    if (stream.BufferCapacity() > 2 * fed)
        Fail("buffer grew beyond the bytes fed");
}

std::vector<Bytes> Drain(PackStream& stream)
{
    std::vector<Bytes> bodies(std::make_move_iterator(stream.PackgeQueue.begin()),
                              std::make_move_iterator(stream.PackgeQueue.end()));
    stream.PackgeQueue.clear();
    return bodies;
}

void CheckFramedInOrder(const std::vector<Bytes>& bodies, const Bytes& fed)
{
    auto from = fed.begin();
    for (const Bytes& body : bodies) {
        Bytes frame = PackStream::PackHead;
        frame.resize(frame.size() + 4);
        qel::LittleEndian::Write(std::span(frame).subspan(PackStream::PackHead.size()), body.size(), 4);
        frame.insert(frame.end(), body.begin(), body.end());
        auto found = std::search(from, fed.end(), frame.begin(), frame.end());
        if (found == fed.end())
            Fail("a body that was not framed in the input, or out of order");
        from = found + static_cast<std::ptrdiff_t>(frame.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    PackStream chunked;
    Bytes fed;
    std::vector<Bytes> bodies;
    while (provider.remaining_bytes() > 0) {
        Bytes chunk = provider.ConsumeBytes<std::uint8_t>(provider.ConsumeIntegralInRange<std::size_t>(1, 48));
        const int length = static_cast<int>(chunk.size());
        fed.insert(fed.end(), chunk.begin(), chunk.end());
        // Bytes past length must never be parsed.
        chunk.insert(chunk.end(), PackStream::PackHead.begin(), PackStream::PackHead.end());
        chunked.Write(chunk, length);
        CheckState(chunked, fed.size());
        for (Bytes& body : Drain(chunked))
            bodies.push_back(std::move(body));
    }
    PackStream whole;
    whole.Write(fed, static_cast<int>(fed.size()));
    if (Drain(whole) != bodies)
        Fail("the bodies depend on how the input was cut");
    CheckFramedInOrder(bodies, fed);
    return 0;
}
