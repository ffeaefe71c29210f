// A route made from a script table: Deserialized, TakeAction and Serialize call the table's functions
// of the same names as methods (`route:Serialize()`). Made on the main thread when a script hands a
// table where a route is expected; called by readers on worker threads, where each call is posted to
// the main thread and the worker waits for its answer at most AnswerLimit. A call that fails or is
// not answered in time throws ScriptRouteError (the manager logs it with the action id and sends no
// reply). The table is let go on the main thread. Used by the net export only.
#pragma once

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "engine/MainThread.h"
#include "lua/LuaBinding.h"
#include "lua/LuaTable.h"
#include "net/IRouteAction.h"
#include "net/ScriptCallback.h"
#include "net/UserBase.h"

namespace qel {

struct ScriptRouteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptRouteAction final : public IRouteAction {
public:
    // How long a reader waits for the main thread to run one of the table's functions.
    static constexpr std::chrono::seconds AnswerLimit{3};
    static constexpr const char* Operations[] = {"Deserialized", "TakeAction", "Serialize"};

    // Throws LuaConversionError naming the first of the three functions the table lacks.
    explicit ScriptRouteAction(lua::LuaTable route)
    {
        for (const char* operation : Operations)
            if (!route.Get<std::optional<lua::LuaFunction>>(operation))
                throw lua::LuaConversionError(fmt::format("a route table needs the function '{}'", operation));
        table.reset(new lua::LuaTable(std::move(route)), &detail::ReleaseOnMainThread<lua::LuaTable>);
    }

    // Main thread only.
    const lua::LuaTable& Table() const { return *table; }

    std::optional<Bytes> Serialize() override
    {
        return Answered<std::optional<Bytes>>("Serialize", [held = table] {
            return held->CallMethod<std::optional<Bytes>>("Serialize");
        });
    }
    void Deserialized(std::span<const std::uint8_t> data) override
    {
        Answered<void>("Deserialized", [held = table, copy = Bytes(data.begin(), data.end())] {
            held->CallMethod("Deserialized", copy);
        });
    }
    void TakeAction(const std::shared_ptr<UserBase>& user) override
    {
        Answered<void>("TakeAction", [held = table, user] { held->CallMethod("TakeAction", user); });
    }

private:
    // Runs call on the main thread (at once when already there) and hands back its answer.
    template <class R, class F>
    static R Answered(const char* operation, F call)
    {
        if (engine::MainThread::IsMainThread())
            return Guarded<R>(operation, [&] { return call(); });
        auto answer = std::make_shared<std::promise<R>>();
        std::future<R> future = answer->get_future();
        engine::MainThread::Post([answer, call = std::move(call)] {
            try {
                if constexpr (std::is_void_v<R>) {
                    call();
                    answer->set_value();
                } else {
                    answer->set_value(call());
                }
            } catch (...) {
                answer->set_exception(std::current_exception());
            }
        });
        if (future.wait_for(AnswerLimit) != std::future_status::ready)
            throw ScriptRouteError(fmt::format("the script route's {} got no answer from the main thread within {} s",
                                               operation, AnswerLimit.count()));
        return Guarded<R>(operation, [&] { return future.get(); });
    }
    template <class R, class F>
    static R Guarded(const char* operation, F get)
    {
        try {
            return get();
        } catch (const std::exception& e) {
            throw ScriptRouteError(fmt::format("the script route's {} failed: {}", operation, e.what()));
        }
    }

    std::shared_ptr<lua::LuaTable> table;
};

} // namespace qel

namespace qel::lua {

// A route is a script table; a native route has no script form.
template <>
struct Stack<std::shared_ptr<IRouteAction>> {
    static void Push(lua_State* L, const std::shared_ptr<IRouteAction>& route)
    {
        if (!route) {
            lua_pushnil(L);
            return;
        }
        const auto* scripted = dynamic_cast<const ScriptRouteAction*>(route.get());
        if (!scripted)
            throw LuaConversionError("a native route cannot be handed to a script");
        Stack<LuaTable>::Push(L, scripted->Table());
    }
    static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || lua_type(L, idx) == LUA_TTABLE; }
    static std::shared_ptr<IRouteAction> Get(lua_State* L, int idx)
    {
        if (lua_isnil(L, idx))
            return nullptr;
        return std::make_shared<ScriptRouteAction>(Stack<LuaTable>::Get(L, idx));
    }
};

} // namespace qel::lua
