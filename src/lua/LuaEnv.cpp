#include "lua/LuaEnv.h"

#include <exception>

#include "engine/Log.h"
#include "lua/LuaConfig.h"
#include "lua/LuaGuard.h"
#include "lua/NativeTable.h"

namespace qel::lua {
namespace {

void LoadChunk(lua_State* L, std::string_view code, const std::string& chunkName)
{
    if (luaL_loadbufferx(L, code.data(), code.size(), chunkName.c_str(), "t") != LUA_OK) {
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        throw LuaError(message);
    }
}

// A package searcher asking the loader in upvalue 1 for the module's source.
int SearchBody(lua_State* L)
{
    LuaEnvCore& core = LuaEnvCore::Of(L);
    const auto index = static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(1)));
    const std::string name(Stack<std::string_view>::Get(L, 1));
    std::optional<std::string> source = core.loaders.at(index)(name);
    if (!source) {
        lua_pushfstring(L, "\n\tno module '%s' in content loader %d", name.c_str(), static_cast<int>(index + 1));
        return 1;
    }
    LoadChunk(L, *source, "@" + name);
    lua_pushlstring(L, name.data(), name.size());
    return 2;
}

// Standard output is the host's channel: a script's print goes to the log instead, its arguments
// joined by tabs as the standard print joins them.
int PrintToLog(lua_State* L)
{
    const int count = lua_gettop(L); // before the buffer takes its stack slot
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            luaL_addchar(&line, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    engine::Log::Info(lua_tostring(L, -1));
    return 0;
}

} // namespace

LuaEnv::LuaEnv(OpenLibraries openLibraries) : core_(std::make_shared<LuaEnvCore>())
{
    lua_State* L = luaL_newstate();
    if (!L)
        throw LuaError("cannot create a Lua state: out of memory");
    *static_cast<LuaEnvCore**>(lua_getextraspace(L)) = core_.get();
    core_->state = L;
    openLibraries(L);
    lua_register(L, "print", &PrintToLog);
    KeepOnlyPreloadSearcher(L);
    InstallNative();
}

// Modules come from the loaders the player adds, never from files or native libraries found on
// the interpreter's search paths: a name the content does not hold is not found.
void LuaEnv::KeepOnlyPreloadSearcher(lua_State* L)
{
    StackRestore restore(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    for (auto i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i > 1; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
}

LuaEnv::~LuaEnv()
{
    Dispose();
}

lua_State* LuaEnv::Checked() const
{
    if (!core_->state)
        throw LuaError("the Lua environment has been disposed");
    return core_->state;
}

void LuaEnv::Load(std::string_view code, const std::string& chunkName)
{
    LoadChunk(Checked(), code, chunkName);
}

void LuaEnv::InstallNative()
{
    lua_State* L = core_->state;
    lua_newtable(L);
    InstallNativeFunctions(L, -1);
    LuaConfig::module_lua_call_cs_list().ExportInto(L, -1);
    AutoCreateLuaConfig::module_luacall_cs_list().ExportInto(L, -1);
    lua_setglobal(L, "native");
}

void LuaEnv::AddLoader(Loader loader)
{
    lua_State* L = Checked();
    StackRestore restore(L);
    core_->loaders.push_back(std::move(loader));
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    const int searchers = lua_gettop(L);
    // After the preload searcher and the loaders added before, ahead of the file searchers.
    const auto position = static_cast<lua_Integer>(1 + core_->loaders.size());
    for (auto i = static_cast<lua_Integer>(lua_rawlen(L, searchers)); i >= position; --i) {
        lua_rawgeti(L, searchers, i);
        lua_rawseti(L, searchers, i + 1);
    }
    lua_pushinteger(L, static_cast<lua_Integer>(core_->loaders.size() - 1));
    lua_pushcclosure(L, &LuaErrorOnThrow<&SearchBody>, 1);
    lua_rawseti(L, searchers, position);
}

LuaTable LuaEnv::Globals() const
{
    lua_State* L = Checked();
    lua_pushglobaltable(L);
    return LuaTable(L);
}

LuaTable LuaEnv::NewTable() const
{
    lua_State* L = Checked();
    lua_newtable(L);
    return LuaTable(L);
}

void LuaEnv::Tick()
{
    lua_State* L = core_->state;
    if (!L)
        return;
    for (int ref : core_->pendingReleases)
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
    core_->pendingReleases.clear();
}

void LuaEnv::OnBeforeDispose(std::function<void()> callback)
{
    beforeDispose_.push_back(std::move(callback));
}

void LuaEnv::Dispose()
{
    lua_State* L = core_->state;
    if (!L)
        return;
    std::vector<std::function<void()>> callbacks = std::move(beforeDispose_);
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Log::Error("Lua environment: a before-dispose callback failed: {}", e.what());
        }
    }
    ClearPatches(L);
    core_->state = nullptr;
    core_->pendingReleases.clear();
    lua_close(L);
    core_->loaders.clear();
}

} // namespace qel::lua
