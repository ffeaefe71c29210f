// Lists the script host's and the event bus's classes for scripts: EventManager, ShareObject and
// LuaLoader in AutoCreateLuaConfig.module_luacall_cs_list and their hot-patch slots in
// module_cs_hotfix_list.
// Environments read the lists when they are created; the script host lists these before it creates
// one. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListScriptClasses();

} // namespace qel
