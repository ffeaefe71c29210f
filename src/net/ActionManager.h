// Routes packet-stream bodies that start with a 32-bit action id to the registered IRouteAction and
// sends the replies, stamped with the user id. Owned by its UserBase (or by a script); callable from
// any thread: the reader's thread routes while scripts may register routes or send. Scripts reach
// the described operations, each with a hot-patch slot, so those are for the main thread; readers
// route with Route and reply with SendAction, which no patch changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "engine/Describe.h"
#include "lua/HotfixSlot.h"
#include "net/Bytes.h"
#include "net/IRouteAction.h"

namespace qel {

class TcpClient;
class UserBase;

class ActionManager : public std::enable_shared_from_this<ActionManager> {
    QEL_CLASS(ActionManager, (), (AddAction, RemoveAction, OnAction, Send, ResetMS), (), ())
    QEL_HOTFIX_CLASS(ActionManager)

    // user may be none; the manager never keeps it alive.
    ActionManager(std::int64_t userId, std::weak_ptr<UserBase> user);

    // A second registration of an id is ignored; throws when action is none.
    void AddAction(std::int32_t id, std::shared_ptr<IRouteAction> action);
    // Forgets the route of id; false when none was registered.
    bool RemoveAction(std::int32_t id);
    // Route behind a hot-patch slot.
    void OnAction(TcpClient& client, const Bytes& data);
    // SendAction behind a hot-patch slot.
    int Send(TcpClient& client, std::int32_t id, const std::optional<Bytes>& data, bool addUserId);
    // Empties the send buffer.
    void ResetMS();

    // Hands the bytes after the action id to its route, runs the route and sends its reply; a body
    // whose id has no route is ignored. A route that throws is logged with the id and sends nothing.
    void Route(TcpClient& client, std::span<const std::uint8_t> data);
    // Sends flag, user id (when addUserId), action id and data as one sliced frame. Returns the frame
    // length, or 0 when data is none or nothing could be sent.
    int SendAction(TcpClient& client, std::int32_t id, const std::optional<Bytes>& data, bool addUserId);

private:
    std::shared_ptr<IRouteAction> FindRoute(std::int32_t id);

    std::mutex mutex; // guards the routes and the send buffer
    std::map<std::int32_t, std::shared_ptr<IRouteAction>> _actionIdAndRouterDic;
    Bytes _ms;
    std::int64_t _userId;
    std::weak_ptr<UserBase> _user;
};

} // namespace qel
