// A content script building a long text line by line: through native.StringBuilder against
// the script's own way (lines into a table, joined once with table.concat), in one run, for
// 10,000 lines; and the builder's cost per line for one text of 100,000 lines against ten texts
// of 10,000, which stays the same when building takes time in proportion to the text.
#include <string>

#include "BenchRatio.h"
#include "lua/LuaEnv.h"

using namespace qel;

namespace {

constexpr const char* throughBuilder = R"(
    local lines, texts = ...
    local size = 0
    for _ = 1, texts do
        local sb = native.StringBuilder()
        for i = 1, lines do sb:AppendLine('step ' .. i .. ' done') end
        size = size + #sb:ToString()
    end
    return size)";

constexpr const char* throughConcat = R"(
    local lines, texts = ...
    local size = 0
    for _ = 1, texts do
        local t = {}
        for i = 1, lines do t[#t + 1] = 'step ' .. i .. ' done' end
        t[#t + 1] = ''
        size = size + #table.concat(t, '\n')
    end
    return size)";

void Build(benchmark::State& state, const char* script, long long lines, long long texts)
{
    lua::LuaEnv env;
    lua_State* L = env.State();
    luaL_loadstring(L, script);
    const int chunk = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, chunk);
        lua_pushinteger(L, lines);
        lua_pushinteger(L, texts);
        if (lua_pcall(L, 2, 1, 0) != LUA_OK)
            state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
        lua_gc(L, LUA_GCCOLLECT);
    }
}

void BuilderTenThousandLines(benchmark::State& state)
{
    Build(state, throughBuilder, 10'000, 1);
}

void ConcatTenThousandLines(benchmark::State& state)
{
    Build(state, throughConcat, 10'000, 1);
}

void BuilderOneHundredThousandLines(benchmark::State& state)
{
    Build(state, throughBuilder, 100'000, 1);
}

void BuilderTenTextsOfTenThousandLines(benchmark::State& state)
{
    Build(state, throughBuilder, 10'000, 10);
}

BENCHMARK(BuilderTenThousandLines)->MinTime(0.2)->Unit(benchmark::kMillisecond);
BENCHMARK(ConcatTenThousandLines)->MinTime(0.2)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderOneHundredThousandLines)->MinTime(0.2)->Unit(benchmark::kMillisecond);
BENCHMARK(BuilderTenTextsOfTenThousandLines)->MinTime(0.2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A line through the builder is one native call (method lookup, argument check, append)
    // where the table way is one table store; building the line's own text costs the same in
    // both and outweighs either, and both copy the whole text once. So the builder may cost at
    // most twice as much (it measures about 1.2).
    // Building in linear time, 100,000 lines cost what ten times 10,000 lines cost; 1.5 leaves
    // room for the larger text's cache misses, while quadratic building would give about 10.
    return bench::RunWithRatios(argc, argv,
                                {{"BuilderTenThousandLines", "ConcatTenThousandLines", 2.0,
                                  "10,000 lines through StringBuilder / through table.concat"},
                                 {"BuilderOneHundredThousandLines", "BuilderTenTextsOfTenThousandLines", 1.5,
                                  "StringBuilder: one text of 100,000 lines / ten texts of 10,000 lines"}});
}
