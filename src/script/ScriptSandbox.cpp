#include "script/ScriptSandbox.h"

#include <initializer_list>
#include <string_view>

#include "engine/DateTime.h"

namespace qel {
namespace {

constexpr luaL_Reg Libraries[] = {
    {LUA_GNAME, luaopen_base},        {LUA_LOADLIBNAME, luaopen_package}, {LUA_COLIBNAME, luaopen_coroutine},
    {LUA_TABLIBNAME, luaopen_table},  {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
    {LUA_UTF8LIBNAME, luaopen_utf8},  {LUA_OSLIBNAME, luaopen_os},        {LUA_DBLIBNAME, luaopen_debug},
};

bool Listed(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view listed : names)
        if (name == listed)
            return true;
    return false;
}

// Removes the fields of the global table `library` that are not kept. In place, so that
// package.loaded holds the same reduced table.
void KeepOnly(lua_State* L, const char* library, std::initializer_list<std::string_view> kept)
{
    lua_getglobal(L, library);
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING || !Listed(lua_tostring(L, -1), kept)) {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, table); // clearing an existing field keeps lua_next valid
        }
    }
    lua_pop(L, 1);
}

void RemoveFields(lua_State* L, const char* library, std::initializer_list<const char*> names)
{
    lua_getglobal(L, library);
    for (const char* name : names) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode always "t": a precompiled chunk is
// refused with the interpreter's own message. The standard load is upvalue 1. Without env the
// chunk runs in the script's globals, as with the standard load.
int LoadText(lua_State* L)
{
    int count = lua_gettop(L);
    if (count > 4)
        lua_settop(L, count = 4);
    if (count < 3)
        lua_settop(L, count = 3);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, count, LUA_MULTRET);
    return lua_gettop(L);
}

// Seconds since the epoch on the runtime's wall clock (which a replay reads again), else the machine's.
lua_Integer WallClockSeconds()
{
    return static_cast<lua_Integer>(engine::DateTime::UtcMilliseconds() / 1000);
}

// os.time() and os.time(nil) read the wall clock above; os.time(table) is the standard one,
// upvalue 1.
int Time(lua_State* L)
{
    if (lua_isnoneornil(L, 1)) {
        lua_pushinteger(L, WallClockSeconds());
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// os.date(format) formats the wall clock above; with a time, the standard os.date (upvalue 1).
int Date(lua_State* L)
{
    if (lua_gettop(L) > 2)
        lua_settop(L, 2);
    if (lua_isnoneornil(L, 1)) {
        lua_settop(L, 1);
        lua_pushliteral(L, "%c");
        lua_replace(L, 1);
    }
    if (lua_isnoneornil(L, 2)) {
        lua_settop(L, 1);
        lua_pushinteger(L, WallClockSeconds());
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// Replaces os[name] by fn with the standard function as its upvalue.
void Wrap(lua_State* L, const char* name, lua_CFunction fn)
{
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

} // namespace

void ScriptSandbox::OpenLibraries(lua_State* L)
{
    for (const luaL_Reg& library : Libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    RemoveFields(L, LUA_GNAME, {"dofile", "loadfile"});
    lua_getglobal(L, "load");
    lua_pushcclosure(L, &LoadText, 1);
    lua_setglobal(L, "load");
    KeepOnly(L, LUA_OSLIBNAME, {"time", "clock", "date", "difftime"});
    Wrap(L, "time", &Time);
    Wrap(L, "date", &Date);
    KeepOnly(L, LUA_DBLIBNAME, {"traceback"});
    RemoveFields(L, LUA_LOADLIBNAME, {"loadlib", "searchpath"});
}

} // namespace qel
