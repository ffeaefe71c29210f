// Lists the content classes for scripts: HotDownloadHandler (constructed by scripts),
// ResourcesManager and TextureTemplate in
// AutoCreateLuaConfig.module_luacall_cs_list, their hot-patch slots in module_cs_hotfix_list.
// Environments read the lists when they are created, so the player lists these before the script
// host starts one. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListContentClasses();

} // namespace qel
