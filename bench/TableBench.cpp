// Reading a language table of 20 MB (the texts of a large case in two languages) from its bytes,
// against copying the same bytes with memcpy, in one run. The table is built and dropped in each
// iteration, as the localisation does with every package's table.
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchRatio.h"
#include "config/LanguageTable.h"

using namespace qel;

namespace {

constexpr std::size_t TableBytes = 20 * 1024 * 1024;

const std::vector<std::uint8_t>& TableFile()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::string> rows;
        std::size_t size = 0;
        for (int i = 0; size < TableBytes; ++i) {
            rows.push_back(fmt::format("case.infusion.step{:06d}.hint", i));
            rows.push_back(fmt::format("第{}步：请检查输液管路是否通畅，并排尽空气后再固定针头", i));
            rows.push_back(fmt::format("Step {}: check that the infusion line is open and free of air before fixing the needle", i));
            size += rows[rows.size() - 1].size() + rows[rows.size() - 2].size() + rows[rows.size() - 3].size() + 3;
        }
        ByteBuffer out;
        out.WriteSize(rows.size() / 3);
        for (const auto& text : rows)
            out.WriteString(text);
        return out.Bytes();
    }();
    return bytes;
}

void DecodeLanguageTable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ByteBuffer buffer(TableFile());
        state.ResumeTiming();
        auto table = std::make_unique<LanguageTable>(std::move(buffer));
        benchmark::DoNotOptimize(table->DataList().size());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TableFile().size()));
}

void CopyTableBytes(benchmark::State& state)
{
    std::vector<std::uint8_t> copy(TableFile().size());
    for (auto _ : state) {
        std::memcpy(copy.data(), TableFile().data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TableFile().size()));
}

BENCHMARK(DecodeLanguageTable)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyTableBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithRatios(argc, argv,
                                {{"DecodeLanguageTable", "CopyTableBytes", 10.0, "20 MB language table decode / memcpy"}});
}
