/*
 * Enters the packet-stream classes in the script lists, once per process. The two reader starts
 * are listed through local adapters, which wrap the optional script functions with OnMainThread
 * and pass them to the PackStream functions of the same name.
 */
#include "net/NetExports.h"

// The script value and callback conversions first: the class export below relies on them.
#include "net/ScriptCallback.h"
#include "net/ScriptEndPoint.h"
#include "net/ScriptRouteAction.h"

#include "lua/LuaConfig.h"
#include "net/ActionManager.h"
#include "net/PackStream.h"
#include "net/TcpClient.h"
#include "net/UdpSocket.h"
#include "net/UserBase.h"

namespace qel {
namespace {

using lua::LuaFunction;
using OptionalFunction = std::optional<LuaFunction>;

// The readers call back on their worker threads; a script's callbacks run posted on the main thread.
void StartTcpResolving(int id, std::shared_ptr<TcpClient> client, int buffSize, bool isTask, bool isHeart,
                       OptionalFunction onMessageCallback, OptionalFunction onEndCallback)
{
    // The PackStream function holds the hot-patch slot, so a patch receives the callbacks already
    // wrapped.
    PackStream::StartTcpResolving(id, std::move(client), buffSize, isTask, isHeart,
                                  OnMainThread<const std::shared_ptr<TcpClient>&, Bytes>(std::move(onMessageCallback)),
                                  OnMainThread<bool>(std::move(onEndCallback)));
}

void StartUdpResolving(std::shared_ptr<UdpSocket> socket, Bytes ms, bool isServer, OptionalFunction onLinkCallback,
                       OptionalFunction onMessageCallback, OptionalFunction onEndCallback)
{
    // The link callback gets only the sender's end point, while the message callback also gets the
    // socket and the body as its own Bytes.
    PackStream::StartUdpResolving(
        std::move(socket), std::move(ms), isServer, OnMainThread<const EndPoint&>(std::move(onLinkCallback)),
        OnMainThread<const std::shared_ptr<UdpSocket>&, const EndPoint&, Bytes>(std::move(onMessageCallback)),
        OnMainThread<bool>(std::move(onEndCallback)));
}

} // namespace

void ListNetClasses()
{
    // The initialiser of a local static runs on the first call only; later calls find it done and
    // add no second entries.
    static const bool listed = [] {
        // EndPoint joins the call list alone, as a value without hot-patch slots.
        lua::AutoCreateLuaConfig::module_luacall_cs_list().AddValue<EndPoint>();
        // The unqualified names pick the adapters above, not PackStream's own functions, whose
        // callbacks would run on the readers' threads.
        lua::AutoCreateLuaConfig::AddPatchable<PackStream>()
            .Static<&StartTcpResolving>("StartTcpResolving")
            .Static<&StartUdpResolving>("StartUdpResolving");
        lua::AutoCreateLuaConfig::AddPatchable<TcpClient>();
        lua::AutoCreateLuaConfig::AddPatchable<UdpSocket>();
        lua::AutoCreateLuaConfig::AddPatchable<ActionManager>();
        lua::AutoCreateLuaConfig::AddPatchable<UserBase>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
