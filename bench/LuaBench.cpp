// The binding's three plain paths against the same work done with the bare Lua C API, in one run:
// a script calling a native method 10 million times (against a hand-written lua_CFunction method
// on a plain userdata), native code calling a Lua function with two arguments (against a bare
// lua_pcall sequence), and native code reading a table field (against lua_getfield on a registry
// reference).
#include "BenchRatio.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "lua/LuaConfig.h"
#include "lua/LuaEnv.h"

using namespace qel;

namespace {

constexpr const char* scriptLoop = "local o = ... for i = 1, 10000000 do o:Add(1) end";

class Accumulator : public engine::Component {
    QEL_CLASS(Accumulator, (engine::Component), (Add), (), ())
    long long Add(long long n) { return total += n; }
    long long total = 0;
};

struct World {
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    Accumulator& accumulator = engine::GameObject::Create("bench").AddComponent<Accumulator>();
    lua::LuaEnv env;
};

// The hand-written baseline: a userdata holding the pointer, a methods table as __index.
int PlainAdd(lua_State* L)
{
    auto* accumulator = *static_cast<Accumulator**>(luaL_checkudata(L, 1, "PlainAccumulator"));
    lua_pushinteger(L, accumulator->Add(luaL_checkinteger(L, 2)));
    return 1;
}

void PushPlainAccumulator(lua_State* L, Accumulator* accumulator)
{
    *static_cast<Accumulator**>(lua_newuserdatauv(L, sizeof(Accumulator*), 0)) = accumulator;
    if (luaL_newmetatable(L, "PlainAccumulator")) {
        lua_newtable(L);
        lua_pushcfunction(L, &PlainAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

void RunLoop(benchmark::State& state, World& world, void (*pushObject)(lua_State*, Accumulator*))
{
    lua_State* L = world.env.State();
    luaL_loadstring(L, scriptLoop);
    const int chunk = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, chunk);
        pushObject(L, &world.accumulator);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK)
            state.SkipWithError(lua_tostring(L, -1));
    }
}

void ScriptCallsBoundMethod(benchmark::State& state)
{
    World world;
    RunLoop(state, world, [](lua_State* L, Accumulator* a) { lua::Stack<Accumulator*>::Push(L, a); });
}

void ScriptCallsPlainCFunction(benchmark::State& state)
{
    World world;
    RunLoop(state, world, &PushPlainAccumulator);
}

constexpr const char* addFunction = "return function(a, b) return a + b end";

void NativeCallsLuaFunction(benchmark::State& state)
{
    World world;
    auto f = world.env.DoString<lua::LuaFunction>(addFunction);
    long long sum = 0;
    for (auto _ : state)
        sum += f.Call<long long>(sum & 1023, 2);
    benchmark::DoNotOptimize(sum);
}

void NativeCallsPlainPcall(benchmark::State& state)
{
    World world;
    lua_State* L = world.env.State();
    luaL_dostring(L, addFunction);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    long long sum = 0;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushinteger(L, sum & 1023);
        lua_pushinteger(L, 2);
        if (lua_pcall(L, 2, 1, 0) != LUA_OK)
            state.SkipWithError("pcall failed");
        sum += lua_tointeger(L, -1);
        lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(sum);
}

constexpr const char* fieldTable = "return { x = 42, y = 'text' }";

void BindingReadsField(benchmark::State& state)
{
    World world;
    auto table = world.env.DoString<lua::LuaTable>(fieldTable);
    long long sum = 0;
    for (auto _ : state)
        sum += table.Get<long long>("x");
    benchmark::DoNotOptimize(sum);
}

void PlainGetField(benchmark::State& state)
{
    World world;
    lua_State* L = world.env.State();
    luaL_dostring(L, fieldTable);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    long long sum = 0;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_getfield(L, -1, "x");
        sum += lua_tointeger(L, -1);
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(ScriptCallsBoundMethod)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptCallsPlainCFunction)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeCallsLuaFunction)->MinTime(0.1);
BENCHMARK(NativeCallsPlainPcall)->MinTime(0.1);
BENCHMARK(BindingReadsField)->MinTime(0.1);
BENCHMARK(PlainGetField)->MinTime(0.1);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithRatios(argc, argv,
                                {{"ScriptCallsBoundMethod", "ScriptCallsPlainCFunction", 1.5,
                                  "script calling a bound method / a plain lua_CFunction method"},
                                 {"NativeCallsLuaFunction", "NativeCallsPlainPcall", 1.3,
                                  "native call of a Lua function with two arguments / bare lua_pcall"},
                                 {"BindingReadsField", "PlainGetField", 1.5, "table field read / lua_getfield on a registry reference"}});
}
