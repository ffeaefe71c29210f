// Lists the packet stream for scripts: PackStream's settings and static operations (the reader
// starts adapted so that script callbacks run posted on the main thread), TcpClient, UdpSocket,
// ActionManager and UserBase (routes are script tables) and the EndPoint value in
// AutoCreateLuaConfig.module_luacall_cs_list, and their hot-patch slots in module_cs_hotfix_list. Environments read the lists when they are created, so this runs before
// the script host creates one. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListNetClasses();

} // namespace qel
