// Lists the packet stream for scripts: PackStream's settings and static operations in
// AutoCreateLuaConfig.module_luacall_cs_list, and its hot-patch slots in module_cs_hotfix_list.
// Environments read the lists when they are created, so this runs before the script host creates
// one. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListNetClasses();

} // namespace qel
