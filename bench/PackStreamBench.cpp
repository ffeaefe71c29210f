// The packet parser fed 256 MB in 64 KB chunks of 1 KB frames, against memcpy of the same bytes.
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "net/PackStream.h"

using namespace qel;

namespace {

constexpr std::size_t chunkSize = 64 * 1024;
constexpr std::size_t frameSize = 1024;
constexpr std::size_t totalBytes = 256u * 1024 * 1024;

// One chunk of whole frames, so that every chunk fed is the same framed stream.
Bytes MakeChunk()
{
    Bytes chunk;
    const std::size_t bodySize = frameSize - PackStream::PackHeadLength();
    while (chunk.size() < chunkSize) {
        Bytes frame(bodySize, static_cast<std::uint8_t>(chunk.size() / frameSize));
        PackStream::Frame(frame, static_cast<int>(bodySize));
        chunk.insert(chunk.end(), frame.begin(), frame.end());
    }
    return chunk;
}

void ParseStream(benchmark::State& state)
{
    const Bytes chunk = MakeChunk();
    std::size_t bodies = 0;
    for (auto _ : state) {
        PackStream stream;
        for (std::size_t fed = 0; fed < totalBytes; fed += chunk.size()) {
            stream.Write(chunk, static_cast<int>(chunk.size()));
            bodies += stream.PackgeQueue.size();
            stream.PackgeQueue.clear();
        }
    }
    // Every frame fed must come out as a body, or the figure would flatter the parser.
    const std::size_t expected = state.iterations() * (totalBytes / frameSize);
    if (bodies != expected)
        state.SkipWithError("the parser lost frames");
    state.counters["bodies"] = static_cast<double>(bodies);
}

void CopyStream(benchmark::State& state)
{
    const Bytes chunk = MakeChunk();
    Bytes target(totalBytes);
    for (auto _ : state) {
        for (std::size_t at = 0; at < totalBytes; at += chunk.size())
            std::memcpy(target.data() + at, chunk.data(), std::min(chunk.size(), totalBytes - at));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(ParseStream)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(CopyStream)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatio(argc, argv, "ParseStream", "CopyStream", 8.0,
                                    "packet parser / memcpy over 256 MB of 1 KB frames");
}
