/*
 * Lets scripts test native objects for null and replace native methods with Lua functions at run
 * time. hotfix resolves the class, turns a method name into slot names and points each slot at a
 * Patch holding a registry reference to the function; callbase lays a temporary Patch over a slot
 * for one call. The lasting Patches belong to the map in LuaEnvCore and slots merely point at
 * them, so a slot must let go before its Patch is freed.
 */
#include "lua/NativeTable.h"

#include <string>

#include <fmt/format.h>

#include "lua/LuaConfig.h"
#include "lua/LuaGuard.h"

namespace qel::lua {
namespace {

// True for nil, a missing argument or an object box whose Ref has gone empty. A shared object or a
// value box gives false, since ToObjectBox returns null for it.
int IsNull(lua_State* L)
{
    const ObjectBox* box = ToObjectBox(L, 1);
    lua_pushboolean(L, lua_isnoneornil(L, 1) || (box && !box->ref.Get()));
    return 1;
}

const SlotEntry* FindSlot(const std::vector<SlotEntry>& slots, const std::string& name)
{
    for (const SlotEntry& entry : slots)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Constructors follow a pattern of their own: ".ctor" with n = 0 gives _c__Hotfix0_ctor, while a
// method Foo with n = 1 gives __Hotfix1_Foo.
std::string SlotName(std::string_view method, int n)
{
    return method == ".ctor" ? fmt::format("_c__Hotfix{}_ctor", n) : fmt::format("__Hotfix{}_{}", n, method);
}

// Fills the slot with the function at fnIdx, or empties it when that is nil.
void Fill(lua_State* L, LuaEnvCore& core, const SlotEntry& entry, int fnIdx)
{
    auto it = core.patches.find(entry.slot);
    if (it != core.patches.end()) {
        // Each filled slot has its own registry reference, even when several share one function.
        // Without this release the old function would stay uncollectable for as long as the state
        // lives.
        luaL_unref(L, LUA_REGISTRYINDEX, it->second->function);
        if (entry.slot->patch == it->second.get())
            entry.slot->patch = nullptr;
    }
    if (lua_isnoneornil(L, fnIdx)) {
        if (it != core.patches.end())
            core.patches.erase(it);
        return;
    }
    if (it == core.patches.end())
        it = core.patches.emplace(entry.slot, std::make_unique<hotfix::Patch>()).first;
    lua_pushvalue(L, fnIdx);
    *it->second = hotfix::Patch{entry.call, &core, luaL_ref(L, LUA_REGISTRYINDEX), false, nullptr};
    entry.slot->patch = it->second.get();
}

// Slot 0 of the name must exist; slots 1, 2, ... up to 99 follow while they exist.
void PatchName(lua_State* L, const ClassInfo& cls, const std::vector<SlotEntry>& slots, std::string_view method, int fnIdx)
{
    if (!lua_isnoneornil(L, fnIdx) && lua_type(L, fnIdx) != LUA_TFUNCTION)
        throw LuaConversionError(fmt::format("native.hotfix: {}.{}: expected a function or nil, got {}", cls.name, method, ShownType(L, fnIdx)));
    const SlotEntry* first = FindSlot(slots, SlotName(method, 0));
    if (!first)
        throw LuaConversionError(fmt::format("native.hotfix: {} has no hot-patch slot {} (no method '{}')", cls.name, SlotName(method, 0), method));
    LuaEnvCore& core = LuaEnvCore::Of(L);
    Fill(L, core, *first, fnIdx);
    // The numbers must run without a gap: with slots 0, 1 and 3 present, the search stops at 2 and
    // leaves 3 alone.
    for (int n = 1; n <= 99; ++n) {
        const SlotEntry* next = FindSlot(slots, SlotName(method, n));
        if (!next)
            break;
        Fill(L, core, *next, fnIdx);
    }
}

// native.hotfix(class, name, fn) or native.hotfix(class, {name = fn, ...}).
int HotfixBody(lua_State* L)
{
    const ClassInfo* cls = ClassOfTable(L, 1);
    if (!cls)
        throw LuaConversionError(fmt::format("native.hotfix: argument 1 must be a native class, got {}", ShownType(L, 1)));
    const std::vector<SlotEntry>* slots = AutoCreateLuaConfig::module_cs_hotfix_list().SlotsOf(*cls);
    if (!slots)
        throw LuaConversionError(fmt::format("native.hotfix: {} carries no hot-patch slots", cls->name));
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, 2)) {
            // Checked before lua_tostring, which would turn a number key into a string in place
            // and confuse lua_next. A table never yields a nil value, so this form can only fill
            // slots; emptying them takes the form with a name.
            if (lua_type(L, -2) != LUA_TSTRING)
                throw LuaConversionError("native.hotfix: the keys of the table must be method names");
            PatchName(L, *cls, *slots, lua_tostring(L, -2), lua_gettop(L));
            lua_pop(L, 1);
        }
    } else if (lua_type(L, 2) == LUA_TSTRING) {
        PatchName(L, *cls, *slots, lua_tostring(L, 2), 3);
    } else {
        throw LuaConversionError(fmt::format("native.hotfix: argument 2 must be a method name or a table, got {}", ShownType(L, 2)));
    }
    OpenHiddenMembers(L, *cls);
    return 0;
}

// Null when the class, its slot list, the name or slot 0 is absent. A non-null result therefore
// tells CallBase that cls and method are both usable.
hotfix::Slot* BaseSlot(const ClassInfo* cls, const char* method)
{
    const std::vector<SlotEntry>* slots = cls ? AutoCreateLuaConfig::module_cs_hotfix_list().SlotsOf(*cls) : nullptr;
    const SlotEntry* entry = slots && method ? FindSlot(*slots, SlotName(method, 0)) : nullptr;
    return entry ? entry->slot : nullptr;
}

// native.callbase(class, name, self, ...): runs the method without its patch; for an override,
// the base class's native implementation. Calls Lua directly, so it holds no C++ object.
int CallBase(lua_State* L)
{
    const ClassInfo* cls = ClassOfTable(L, 1);
    const char* method = lua_tostring(L, 2);
    hotfix::Slot* slot = BaseSlot(cls, method);
    if (!slot)
        return luaL_error(L, "native.callbase: %s has no hot-patch slot for '%s'", cls ? cls->name.data() : "(not a native class)",
                          method ? method : "?");
    lua_pushvalue(L, 2);
    if (lua_rawget(L, 1) != LUA_TFUNCTION)
        return luaL_error(L, "native.callbase: %s has no method '%s'", cls->name.data(), method);
    // Moves the function below self. With self and two arguments the top is now 6, so lua_pcall is
    // given 6 - 3 = 3 arguments, and the results replace everything from index 3 up.
    lua_insert(L, 3);
    hotfix::Patch request{nullptr, nullptr, 0, true, slot->patch};
    slot->patch = &request;
    // The request is a local, so the slot must not point at it after this function returns.
    // lua_pcall brings an error back here, so the slot is dealt with before the error is raised
    // again.
    const int status = lua_pcall(L, lua_gettop(L) - 3, LUA_MULTRET, 0);
    if (slot->patch == &request)
        slot->patch = request.previous;
    if (status != LUA_OK)
        return lua_error(L);
    return lua_gettop(L) - 2;
}

} // namespace

void InstallNativeFunctions(lua_State* L, int idx)
{
    idx = lua_absindex(L, idx);
    lua_pushcfunction(L, &IsNull);
    lua_setfield(L, idx, "IsNull");
    lua_pushcfunction(L, &LuaErrorOnThrow<&HotfixBody>);
    lua_setfield(L, idx, "hotfix");
    lua_pushcfunction(L, &CallBase);
    lua_setfield(L, idx, "callbase");
}

void ClearPatches(lua_State* L)
{
    LuaEnvCore& core = LuaEnvCore::Of(L);
    // A slot is emptied only while it points at this environment's own Patch, and before clear()
    // frees that Patch.
    for (auto& [slot, patch] : core.patches)
        if (slot->patch == patch.get())
            slot->patch = nullptr;
    core.patches.clear();
}

} // namespace qel::lua
