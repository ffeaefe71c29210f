// The binding's plain paths against the same work done with the bare Lua C API, in one run: a
// script calling a native method 10 million times, on a class with only methods (against a
// hand-written binding: plain lua_CFunctions in an __index table) and on a component with
// properties (against a hand-written __index function that finds the method); native code calling
// a Lua function with two arguments (against a bare lua_pcall sequence); native code reading a
// table field (against lua_getfield on a registry reference).
#include <memory>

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

// A shared object: its export holds only methods.
class Tally {
public:
    QEL_CLASS(Tally, (), (Add), (), ())
    long long Add(long long n) { return total += n; }
    long long total = 0;
};

struct World {
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    Accumulator& accumulator = engine::GameObject::Create("bench").AddComponent<Accumulator>();
    lua::LuaEnv env;
    std::shared_ptr<Tally> tally = std::make_shared<Tally>();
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

// A hand-written __index function, as a binding with properties needs one: a method from the
// methods table (upvalue 1), else an error.
int PlainIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL)
        return 1;
    return luaL_error(L, "no member '%s'", lua_tostring(L, 2));
}

void PushPlainIndexedAccumulator(lua_State* L, Accumulator* accumulator)
{
    *static_cast<Accumulator**>(lua_newuserdatauv(L, sizeof(Accumulator*), 0)) = accumulator;
    if (luaL_newmetatable(L, "PlainAccumulator")) {
        lua_newtable(L);
        lua_pushcfunction(L, &PlainAdd);
        lua_setfield(L, -2, "Add");
        lua_pushcclosure(L, &PlainIndex, 1);
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

template <class Push>
void RunLoop(benchmark::State& state, World& world, Push pushObject)
{
    lua_State* L = world.env.State();
    luaL_loadstring(L, scriptLoop);
    const int chunk = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, chunk);
        pushObject(L);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK)
            state.SkipWithError(lua_tostring(L, -1));
    }
}

void ScriptCallsMethodsOnlyClass(benchmark::State& state)
{
    World world;
    RunLoop(state, world, [&](lua_State* L) { lua::Stack<std::shared_ptr<Tally>>::Push(L, world.tally); });
}

void ScriptCallsPlainMethodsTable(benchmark::State& state)
{
    World world;
    RunLoop(state, world, [&](lua_State* L) { PushPlainAccumulator(L, &world.accumulator); });
}

void ScriptCallsClassWithProperties(benchmark::State& state)
{
    World world;
    RunLoop(state, world, [&](lua_State* L) { lua::Stack<Accumulator*>::Push(L, &world.accumulator); });
}

void ScriptCallsPlainIndexFunction(benchmark::State& state)
{
    World world;
    RunLoop(state, world, [&](lua_State* L) { PushPlainIndexedAccumulator(L, &world.accumulator); });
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

BENCHMARK(ScriptCallsMethodsOnlyClass)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptCallsPlainMethodsTable)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptCallsClassWithProperties)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptCallsPlainIndexFunction)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeCallsLuaFunction)->MinTime(0.1);
BENCHMARK(NativeCallsPlainPcall)->MinTime(0.1);
BENCHMARK(BindingReadsField)->MinTime(0.1);
BENCHMARK(PlainGetField)->MinTime(0.1);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithRatios(argc, argv,
                                {{"ScriptCallsMethodsOnlyClass", "ScriptCallsPlainMethodsTable", 1.1,
                                  "script calling a method of a methods-only class / plain lua_CFunctions in an __index table"},
                                 {"ScriptCallsClassWithProperties", "ScriptCallsPlainIndexFunction", 1.0,
                                  "script calling a method of a class with properties / a plain __index function"},
                                 {"NativeCallsLuaFunction", "NativeCallsPlainPcall", 1.2,
                                  "native call of a Lua function with two arguments / bare lua_pcall"},
                                 {"BindingReadsField", "PlainGetField", 1.2, "table field read / lua_getfield on a registry reference"}});
}
