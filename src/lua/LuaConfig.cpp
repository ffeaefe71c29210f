/*
 * Holds the process-wide lists and writes an export list into a Lua table. The engine list is
 * filled on first access; the other two start empty and grow as classes are added. LuaEnv exports
 * the engine list and then the player's into one table, so a player entry replaces an engine entry
 * of the same name.
 */
#include "lua/LuaConfig.h"

#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/StringBuilder.h"
#include "engine/Time.h"
#include "engine/TimeSpan.h"

namespace qel::lua {
namespace {

ExportList EngineList()
{
    using namespace engine;
    ExportList list;
    list.Add<Object>();
    list.Add<GameObject>().Constructor<&GameObject::Create>();
    list.Add<Component>();
    list.Add<Transform>().Enum<Space>("Space");
    list.Add<RectTransform>().Enum<RectTransform::Axis>("Axis");
    list.Add<Time>();
    list.Add<Random>();
    list.Add<Application>();
    list.Add<StringBuilder>().Constructor<&StringBuilder::Create>();
    list.Add<DateTime>()
        .Constructor<&DateTime::Create>()
        .Enum<DateTime::DayOfWeek>("DayOfWeek")
        .Enum<DateTime::Language>("Language");
    list.Add<TimeSpan>();
    list.AddValue<Vector2>();
    list.AddValue<Vector3>();
    list.AddValue<Vector4>();
    list.AddValue<Quaternion>();
    list.AddValue<Color>();
    list.AddValue<Rect>();
    return list;
}

} // namespace

ExportList& LuaConfig::module_lua_call_cs_list()
{
    static ExportList list = EngineList();
    return list;
}

ExportList& AutoCreateLuaConfig::module_luacall_cs_list()
{
    static ExportList list;
    return list;
}

HotfixList& AutoCreateLuaConfig::module_cs_hotfix_list()
{
    static HotfixList list;
    return list;
}

const std::vector<SlotEntry>* HotfixList::SlotsOf(const ClassInfo& cls) const
{
    // Compared by address, since each class has a single ClassInfo.
    for (const Entry& entry : entries_)
        if (entry.cls == &cls)
            return entry.slots;
    return nullptr;
}

void ExportList::ExportInto(lua_State* L, int idx) const
{
    // The pushes below would shift a relative index such as the -1 that LuaEnv passes.
    idx = lua_absindex(L, idx);
    for (const Entry& entry : entries_) {
        entry.push(L);
        // A call on the class table goes through its metatable's __call. Without a metatable
        // nothing is pushed and the entry gets no constructor.
        if (entry.constructor && lua_getmetatable(L, -1)) {
            lua_pushcfunction(L, entry.constructor);
            lua_setfield(L, -2, "__call");
            lua_pop(L, 1);
        }
        for (const auto& [name, function] : entry.statics) {
            lua_pushstring(L, name);
            // Upvalues 1 and 2, which CallStatic reads for its messages.
            lua_pushstring(L, entry.name.data());
            lua_pushstring(L, name);
            lua_pushcclosure(L, function, 2);
            // A raw set replaces the described static without running the class table's
            // metamethods.
            lua_rawset(L, -3);
        }
        for (const auto& [name, pushEnum] : entry.enums) {
            lua_pushstring(L, name.data());
            pushEnum(L);
            lua_rawset(L, -3);
        }
        lua_setfield(L, idx, entry.name.data());
    }
}

} // namespace qel::lua
