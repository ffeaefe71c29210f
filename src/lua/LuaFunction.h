// A Lua function held by native code, and the conversions of native callables: a Lua function
// given where a std::function is expected becomes one that calls it; a native std::function
// pushed to Lua becomes a callable userdata. Calls are protected: a Lua error comes back as a
// LuaError with the script's message and traceback. Main thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "lua/LuaStack.h"

namespace qel::lua {

class LuaFunction : public LuaRef {
public:
    static constexpr int LuaType = LUA_TFUNCTION;
    static constexpr const char* LuaTypeName = "a function";

    LuaFunction() = default;
    explicit LuaFunction(lua_State* L) : LuaRef(L) {}

    // Calls the function with the arguments; R is void, one value, or a std::tuple of results.
    // The stack is left as it was, however the call ends.
    template <class R = void, class... A>
    R Call(const A&... args) const
    {
        constexpr int argCount = static_cast<int>(sizeof...(A));
        lua_State* L = State();
        // The handler and the function, then the arguments; the results replace them.
        ReserveStackFor<std::max(2 + argCount, 1 + Results<R>::Count)>(L, "a native call of a Lua function");
        lua_pushcfunction(L, &Traceback);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
        PushArguments(L, args...);
        // Counted from the top, the handler sits below the function and its arguments.
        if (lua_pcall(L, argCount, Results<R>::Count, -(argCount + 2)) != LUA_OK) [[unlikely]]
            ThrowCallError(L, 2);
        return TakeResults<R>(L);
    }

private:
    // Pushes the arguments above the handler and the function; when one cannot be pushed, the
    // stack goes back to below the handler. Plain values never throw, so need no note of the top.
    template <class... A>
    static void PushArguments(lua_State* L, const A&... args)
    {
        if constexpr ((PlainValue<A> && ...)) {
            (PushResult(L, args), ...);
        } else {
            const int below = lua_gettop(L) - 2;
            try {
                (PushResult(L, args), ...);
            } catch (...) {
                lua_settop(L, below);
                throw;
            }
        }
    }
    // The results at the top, above the handler; both go, also when a result does not convert.
    template <class R>
    static R TakeResults(lua_State* L)
    {
        constexpr int count = Results<R>::Count;
        if constexpr (std::is_void_v<R>) {
            lua_pop(L, 1);
        } else {
            try {
                R results = Results<R>::Get(L, -count);
                lua_pop(L, count + 1);
                return results;
            } catch (...) {
                lua_pop(L, count + 1);
                throw;
            }
        }
    }
};

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    using Function = std::function<R(A...)>;

    static void Push(lua_State* L, const Function& function)
    {
        if (!function) {
            lua_pushnil(L);
            return;
        }
        new (lua_newuserdatauv(L, sizeof(Box), 0)) Box{Box::Tag, &signatureKey, function};
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, &signatureKey) != LUA_TTABLE) {
            lua_pop(L, 1);
            MakeMetatable(L);
        }
        lua_setmetatable(L, -2);
    }
    static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || lua_type(L, idx) == LUA_TFUNCTION || ToBox(L, idx); }
    static Function Get(lua_State* L, int idx)
    {
        if (lua_isnoneornil(L, idx))
            return {};
        if (Box* box = ToBox(L, idx))
            return box->function;
        auto function = std::make_shared<LuaFunction>(Stack<LuaFunction>::Get(L, idx));
        return [function](A... args) -> R { return function->template Call<R>(args...); };
    }

private:
    struct Box {
        static constexpr std::uint32_t Tag = 0x51454c46;
        std::uint32_t tag;
        const char* signature;
        Function function;
    };
    static constexpr char signatureKey = 0;

    static Box* ToBox(lua_State* L, int idx)
    {
        if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(Box))
            return nullptr;
        auto* box = static_cast<Box*>(lua_touserdata(L, idx));
        return box->tag == Box::Tag && box->signature == &signatureKey ? box : nullptr;
    }
    static int CallBody(lua_State* L)
    {
        Box* box = ToBox(L, 1);
        if (!box)
            ThrowExpected(L, 1, "a native callable");
        return CallNative<R, A...>(L, 2, "native", "callable", box->function);
    }
    static int Collect(lua_State* L)
    {
        if (Box* box = ToBox(L, 1))
            box->~Box();
        return 0;
    }
    static void MakeMetatable(lua_State* L)
    {
        lua_createtable(L, 0, 3);
        lua_pushcfunction(L, &LuaErrorOnThrow<&CallBody>);
        lua_setfield(L, -2, "__call");
        lua_pushcfunction(L, &Collect);
        lua_setfield(L, -2, "__gc");
        lua_pushliteral(L, "native callable");
        lua_setfield(L, -2, "__name");
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &signatureKey);
    }
};

} // namespace qel::lua
