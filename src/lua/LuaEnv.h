// A Lua 5.4 environment with the binding installed: the standard libraries (all, or those its
// creator opens), the global `native` (the exported classes and value types, IsNull, hotfix,
// callbase), custom module loaders, chunks, the per-frame tick that performs deferred releases of
// references, and disposal. The owner holds it (the script host, a test); references and patches
// outlive it harmlessly. Main thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lua/LuaBinding.h"
#include "lua/LuaTable.h"

namespace qel::lua {

class LuaEnv {
public:
    using Loader = LuaEnvCore::Loader;
    // Opens the libraries of a new state; it must open at least the base and package libraries.
    using OpenLibraries = void (*)(lua_State*);

    explicit LuaEnv(OpenLibraries openLibraries = &luaL_openlibs);
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    // The main state; null after disposal.
    lua_State* State() const { return core_->state; }
    bool IsDisposed() const { return core_->state == nullptr; }

    // `require(name)` asks the loaders in the order added, before the file searchers; a loader
    // returns the module's source text, or nothing when it does not hold the module.
    void AddLoader(Loader loader);

    // Runs a text chunk (binary chunks are refused) under chunkName; R as for LuaFunction::Call.
    template <class R = void>
    R DoString(std::string_view code, const std::string& chunkName = "chunk")
    {
        lua_State* L = Checked();
        StackRestore restore(L);
        ReserveStackFor<std::max(2, 1 + Results<R>::Count)>(L, "a chunk's results");
        const int handler = PushTraceback(L);
        Load(code, chunkName);
        ProtectedCall(L, 0, Results<R>::Count, handler);
        return Results<R>::Get(L, handler + 1);
    }

    LuaTable Globals() const;
    LuaTable NewTable() const;

    // Performs the releases of references given back since the last tick.
    void Tick();

    // Called first thing on disposal, while the environment still exists, in the order added.
    void OnBeforeDispose(std::function<void()> callback);
    // Runs the before-dispose callbacks, empties the slots this environment filled and closes the
    // state. A second call does nothing.
    void Dispose();

private:
    lua_State* Checked() const;
    // Pushes the chunk compiled from code, or throws LuaError with the compiler's message.
    void Load(std::string_view code, const std::string& chunkName);
    static void KeepOnlyPreloadSearcher(lua_State* L);
    void InstallNative();

    std::shared_ptr<LuaEnvCore> core_;
    std::vector<std::function<void()>> beforeDispose_;
};

} // namespace qel::lua
