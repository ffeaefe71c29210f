/*
 * Registers the test classes once per process, guarded by a static local: all five in the list of
 * classes exported to Lua, and the three that declare hotfix slots also in the hotfix list.
 */
#include "TestClasses.h"

#include "SharedTestClasses.h"
#include "lua/LuaConfig.h"

namespace qel::lua::test {

void ListTestClasses()
{
    static const bool listed = [] {
        ExportList& exports = AutoCreateLuaConfig::module_luacall_cs_list();
        HotfixList& slots = AutoCreateLuaConfig::module_cs_hotfix_list();
        exports.Add<Counter>();
        exports.Add<Shape>();
        exports.Add<Circle>();
        exports.Add<Account>();
        exports.Add<Savings>();
        slots.Add<Counter>();
        slots.Add<Shape>();
        slots.Add<Circle>();
        return true;
    }();
    (void)listed;
}

} // namespace qel::lua::test
