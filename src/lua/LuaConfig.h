// The lists that decide what scripts see and what they may patch. module_lua_call_cs_list holds
// the engine's classes and value types; module_luacall_cs_list the player's classes, each added
// by the subsystem that builds it; module_cs_hotfix_list the classes whose methods carry hot-patch
// slots (QEL_HOTFIX_CLASS). Environments read the lists when they are created. Process-wide, main
// thread. A script function converts into any std::function, so callables need no list.
#pragma once

#include <string_view>
#include <vector>

#include "lua/ExportList.h"
#include "lua/HotfixTable.h"

namespace qel::lua {

struct LuaConfig {
    static ExportList& module_lua_call_cs_list();
};

struct AutoCreateLuaConfig {
    static ExportList& module_luacall_cs_list();
    static HotfixList& module_cs_hotfix_list();

    // Lists C for scripts and for its hot-patch slots, in the same place in both lists; gives its
    // export entry for enumerations and statics.
    template <class C>
    static ExportList::Entry& AddPatchable()
    {
        module_cs_hotfix_list().Add<C>();
        return module_luacall_cs_list().Add<C>();
    }
};

} // namespace qel::lua
