#include "lua/ClassExport.h"

#include <fmt/format.h>

namespace qel::lua {
namespace {

const char* KeyName(lua_State* L, int idx)
{
    return lua_type(L, idx) == LUA_TSTRING ? lua_tostring(L, idx) : luaL_typename(L, idx);
}

int DispatchOverload(lua_State* L)
{
    const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    for (const OverloadSet::Candidate& candidate : set->candidates)
        if (candidate.matches(L))
            return candidate.call(L);
    return luaL_error(L, "%s.%s: no overload takes these arguments", set->owner.c_str(), set->name.c_str());
}

// obj.key: a method, else a property or field read, else an error. Upvalues: methods, getters,
// the class name. Calls the getter in place, so this frame holds no C++ object.
int InstanceIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL)
        return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) == LUA_TFUNCTION) {
        lua_CFunction getter = lua_tocfunction(L, -1);
        lua_settop(L, 1);
        return getter(L);
    }
    return luaL_error(L, "%s has no member '%s'", lua_tostring(L, lua_upvalueindex(3)), KeyName(L, 2));
}

// A key missing from the methods table that a methods-only class's instances read members from
// directly: the methods table's own __index. Upvalue: the class name.
int NoMember(lua_State* L)
{
    return luaL_error(L, "%s has no member '%s'", lua_tostring(L, lua_upvalueindex(1)), KeyName(L, 2));
}

// obj.key = value. Upvalues: setters, the class name.
int InstanceNewIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) {
        lua_CFunction setter = lua_tocfunction(L, -1);
        lua_pop(L, 1);
        lua_remove(L, 2);
        return setter(L);
    }
    return luaL_error(L, "%s has no settable member '%s'", lua_tostring(L, lua_upvalueindex(2)), KeyName(L, 2));
}

// Class.key for a static property or field. Upvalues: static getters, the class name.
int StaticIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) {
        lua_CFunction getter = lua_tocfunction(L, -1);
        lua_settop(L, 0);
        return getter(L);
    }
    return luaL_error(L, "%s has no static member '%s'", lua_tostring(L, lua_upvalueindex(2)), KeyName(L, 2));
}

int StaticNewIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) {
        lua_CFunction setter = lua_tocfunction(L, -1);
        lua_pop(L, 1);
        lua_remove(L, 1);
        lua_remove(L, 1);
        return setter(L);
    }
    return luaL_error(L, "%s has no settable static member '%s'", lua_tostring(L, lua_upvalueindex(2)), KeyName(L, 2));
}

int CollectObject(lua_State* L)
{
    if (ObjectBox* box = ToObjectBox(L, 1))
        box->~ObjectBox();
    else if (SharedBox* shared = ToSharedBox(L, 1))
        shared->~SharedBox();
    return 0;
}

int ObjectToString(lua_State* L)
{
    if (const SharedBox* shared = ToSharedBox(L, 1)) {
        lua_pushfstring(L, "%s: %p", shared->cls->name.data(), shared->object);
        return 1;
    }
    const ObjectBox* box = ToObjectBox(L, 1);
    if (!box)
        return luaL_error(L, "not a native object");
    if (const engine::Object* object = box->ref.Get())
        lua_pushfstring(L, "%s '%s'", box->cls->name.data(), object->get_name().c_str());
    else
        lua_pushfstring(L, "%s (destroyed)", box->cls->name.data());
    return 1;
}

void PushSets(lua_State* L, const std::vector<OverloadSet>& sets)
{
    lua_createtable(L, 0, static_cast<int>(sets.size()));
    for (const OverloadSet& set : sets) {
        if (set.candidates.size() == 1) {
            lua_pushcfunction(L, set.candidates.front().call);
        } else {
            lua_pushlightuserdata(L, const_cast<OverloadSet*>(&set));
            lua_pushcclosure(L, &DispatchOverload, 1);
        }
        lua_setfield(L, -2, set.name.c_str());
    }
}

void PushNamed(lua_State* L, const std::vector<MemberGroup::Named>& named)
{
    lua_createtable(L, 0, static_cast<int>(named.size()));
    for (const MemberGroup::Named& entry : named) {
        lua_pushcfunction(L, entry.function);
        lua_setfield(L, -2, entry.name.c_str());
    }
}

// Copies the entries of the table at from that the table at to lacks.
void CopyMissing(lua_State* L, int from, int to)
{
    from = lua_absindex(L, from);
    to = lua_absindex(L, to);
    lua_pushnil(L);
    while (lua_next(L, from)) {
        lua_pushvalue(L, -2);
        if (lua_rawget(L, to) == LUA_TNIL) {
            lua_pushvalue(L, -3);
            lua_pushvalue(L, -3);
            lua_rawset(L, to);
        }
        lua_pop(L, 2);
    }
}

void CopyMissingField(lua_State* L, int fromTable, int toTable, const char* field)
{
    lua_getfield(L, fromTable, field);
    lua_getfield(L, toTable, field);
    CopyMissing(L, -2, -1);
    lua_pop(L, 2);
}

// Pushes the six member tables of group as one table.
void PushGroup(lua_State* L, const MemberGroup& group)
{
    lua_createtable(L, 0, 6);
    PushSets(L, group.methods);
    lua_setfield(L, -2, "methods");
    PushNamed(L, group.getters);
    lua_setfield(L, -2, "getters");
    PushNamed(L, group.setters);
    lua_setfield(L, -2, "setters");
    PushSets(L, group.statics);
    lua_setfield(L, -2, "statics");
    PushNamed(L, group.staticGetters);
    lua_setfield(L, -2, "staticGetters");
    PushNamed(L, group.staticSetters);
    lua_setfield(L, -2, "staticSetters");
}

// Merges the group table at groupIdx into the live tables of the class (metatable at mtIdx).
// Stack, above what the caller holds: classTable staticMt, then per target: from to [key value].
void MergeGroup(lua_State* L, int groupIdx, int mtIdx, bool override)
{
    groupIdx = lua_absindex(L, groupIdx);
    mtIdx = lua_absindex(L, mtIdx);
    lua_getfield(L, mtIdx, "__class");
    const int classTable = lua_gettop(L);
    lua_getmetatable(L, classTable);
    const int staticMt = lua_gettop(L);
    struct Target {
        const char* from;
        int owner;
        const char* to;
    };
    const Target targets[] = {{"methods", mtIdx, "__methods"},         {"getters", mtIdx, "__getters"},
                              {"setters", mtIdx, "__setters"},         {"staticGetters", staticMt, "__sgetters"},
                              {"staticSetters", staticMt, "__ssetters"}};
    for (const Target& target : targets) {
        lua_getfield(L, groupIdx, target.from); // from
        lua_getfield(L, target.owner, target.to); // from to
        if (override) {
            lua_pushnil(L);
            while (lua_next(L, -3)) {      // from to key value
                lua_pushvalue(L, -2);      // from to key value key
                lua_insert(L, -2);         // from to key key value
                lua_rawset(L, -4);         // from to key
            }
        } else {
            CopyMissing(L, -2, -1);
        }
        lua_pop(L, 2);
    }
    // Statics and instance methods are both reachable from the class table.
    lua_getfield(L, groupIdx, "statics"); // classTable staticMt statics
    CopyMissing(L, -1, classTable);
    lua_getfield(L, groupIdx, "methods"); // classTable staticMt statics methods
    CopyMissing(L, -1, classTable);
    lua_pop(L, 4);
}

// How instances find members. A class with properties or fields reads through InstanceIndex; a
// class with only methods has its methods table as __index, so the VM finds a method without a C
// call, and that table's own metatable reports a missing member. Follows the getters: opening the
// hidden members of a patched class may give it some.
void SetInstanceLookup(lua_State* L, int mtIdx)
{
    mtIdx = lua_absindex(L, mtIdx);
    lua_getfield(L, mtIdx, "__name");    // name
    const int name = lua_gettop(L);
    lua_getfield(L, mtIdx, "__methods"); // name methods
    lua_getfield(L, mtIdx, "__getters"); // name methods getters
    lua_pushnil(L);
    if (lua_next(L, -2)) {               // name methods getters key value
        lua_pop(L, 2);                   // name methods getters
        lua_pushvalue(L, name);          // name methods getters name
        lua_pushcclosure(L, &InstanceIndex, 3); // name index
    } else {                             // name methods getters
        lua_pop(L, 1);                   // name methods
        lua_createtable(L, 0, 1);        // name methods methodsMt
        lua_pushvalue(L, name);
        lua_pushcclosure(L, &NoMember, 1);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);         // name methods
    }
    lua_setfield(L, mtIdx, "__index");   // name
    lua_pop(L, 1);
}

} // namespace

OverloadSet& MemberGroup::MethodSet(std::vector<OverloadSet>& sets, const char* owner, const char* name)
{
    for (OverloadSet& set : sets)
        if (set.name == name)
            return set;
    return sets.emplace_back(OverloadSet{owner, name, {}});
}

// The instance metatable mt holds __methods, __getters, __setters, __hidden (the non-public group),
// __class (the class table, whose metatable staticMt holds __sgetters and __ssetters), and the
// metamethods. Stack, above what the caller holds: mt classTable staticMt, then the temporaries
// of each step (a group table, a base's metatable, the class name), never more than a dozen.
void BuildClass(lua_State* L, const ClassInfo& cls, const ClassMembers& members)
{
    ReserveStack(L, 16, "the export of class", cls.name);
    const int top = lua_gettop(L);
    lua_newtable(L); // instance metatable
    const int mt = lua_gettop(L);
    lua_newtable(L); // class table
    const int classTable = lua_gettop(L);
    lua_newtable(L); // its metatable
    const int staticMt = lua_gettop(L);

    lua_newtable(L);
    lua_setfield(L, mt, "__methods");
    lua_newtable(L);
    lua_setfield(L, mt, "__getters");
    lua_newtable(L);
    lua_setfield(L, mt, "__setters");
    lua_newtable(L);
    lua_setfield(L, staticMt, "__sgetters");
    lua_newtable(L);
    lua_setfield(L, staticMt, "__ssetters");
    lua_pushvalue(L, staticMt);
    lua_setmetatable(L, classTable);
    lua_pushvalue(L, classTable);
    lua_setfield(L, mt, "__class");

    PushGroup(L, members.open); // mt classTable staticMt group
    MergeGroup(L, -1, mt, true);
    lua_pop(L, 1);
    PushGroup(L, members.hidden);
    lua_setfield(L, mt, "__hidden");

    for (const ClassInfo* base : cls.bases) {
        PushClassMetatable(L, *base); // mt classTable staticMt baseMt
        const int baseMt = lua_gettop(L);
        for (const char* field : {"__methods", "__getters", "__setters"})
            CopyMissingField(L, baseMt, mt, field);
        lua_getfield(L, baseMt, "__class");
        CopyMissing(L, -1, classTable);
        lua_getmetatable(L, -1);
        for (const char* field : {"__sgetters", "__ssetters"})
            CopyMissingField(L, lua_gettop(L), staticMt, field);
        lua_settop(L, baseMt - 1);
    }

    lua_pushstring(L, cls.name.data()); // mt classTable staticMt name
    const int name = lua_gettop(L);
    lua_pushvalue(L, name);
    lua_setfield(L, mt, "__name");
    SetInstanceLookup(L, mt);
    lua_getfield(L, mt, "__setters");
    lua_pushvalue(L, name);
    lua_pushcclosure(L, &InstanceNewIndex, 2);
    lua_setfield(L, mt, "__newindex");
    lua_getfield(L, staticMt, "__sgetters");
    lua_pushvalue(L, name);
    lua_pushcclosure(L, &StaticIndex, 2);
    lua_setfield(L, staticMt, "__index");
    lua_getfield(L, staticMt, "__ssetters");
    lua_pushvalue(L, name);
    lua_pushcclosure(L, &StaticNewIndex, 2);
    lua_setfield(L, staticMt, "__newindex");
    lua_pop(L, 1);

    lua_pushcfunction(L, &CollectObject);
    lua_setfield(L, mt, "__gc");
    lua_pushcfunction(L, &ObjectToString);
    lua_setfield(L, mt, "__tostring");
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
    lua_setfield(L, staticMt, "__qelclass");

    lua_pushvalue(L, mt);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &cls);
    lua_settop(L, top);
}

void OpenHiddenMembers(lua_State* L, const ClassInfo& cls)
{
    PushClassMetatable(L, cls);
    if (lua_getfield(L, -1, "__hidden") == LUA_TTABLE) {
        MergeGroup(L, -1, -2, false);
        SetInstanceLookup(L, -2);
    }
    lua_pop(L, 2);
}

void PushClassTable(lua_State* L, const ClassInfo& cls)
{
    PushClassMetatable(L, cls);
    lua_getfield(L, -1, "__class");
    lua_remove(L, -2);
}

const ClassInfo* ClassOfTable(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TTABLE || !lua_getmetatable(L, idx))
        return nullptr;
    lua_getfield(L, -1, "__qelclass");
    const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return cls;
}

} // namespace qel::lua
