// The Lua-facing members of one class as lua_CFunctions, grouped by name: methods (with their
// overloads), property accessors, fields and statics, split into what scripts always see and the
// non-public part that a hot-patched class opens. Built once per class from its description.
#pragma once

#include <string>
#include <vector>

#include <lua.hpp>

namespace qel::lua {

// The overloads of one name in declaration order; the first whose arguments match is called.
struct OverloadSet {
    struct Candidate {
        lua_CFunction call;
        bool (*matches)(lua_State*);
    };
    std::string owner;
    std::string name;
    std::vector<Candidate> candidates;
};

struct MemberGroup {
    struct Named {
        std::string name;
        lua_CFunction function;
    };
    std::vector<OverloadSet> methods;
    std::vector<OverloadSet> statics;
    std::vector<Named> getters, setters, staticGetters, staticSetters;

    OverloadSet& MethodSet(std::vector<OverloadSet>& sets, const char* owner, const char* name);
};

struct ClassMembers {
    MemberGroup open;
    MemberGroup hidden;
};

struct ClassInfo;

// Builds cls's record in L from its members: the instance metatable (member lookup, destroyed
// checks), and the class table with statics and instance methods. Bases must be built already.
void BuildClass(lua_State* L, const ClassInfo& cls, const ClassMembers& members);
// Makes the non-public members of cls visible to scripts from now on.
void OpenHiddenMembers(lua_State* L, const ClassInfo& cls);
// Pushes the class table of cls (building the class first if needed).
void PushClassTable(lua_State* L, const ClassInfo& cls);
// The class whose class table is at idx, none when the value is not one.
const ClassInfo* ClassOfTable(lua_State* L, int idx);

} // namespace qel::lua
