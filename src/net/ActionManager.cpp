/*
 * Dispatches received bodies to registered routes and frames outgoing ones. In Route a body goes
 * to the route's Deserialized, TakeAction and Serialize in that order, and the reply leaves
 * through SendAction. One non-recursive mutex covers both the route map and the send buffer, so no
 * method here calls another locking one while it holds the lock.
 */
#include "net/ActionManager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Log.h"
#include "net/LittleEndian.h"
#include "net/PackStream.h"
#include "net/TcpClient.h"

namespace qel {

ActionManager::ActionManager(std::int64_t userId, std::weak_ptr<UserBase> user)
    : _userId(userId), _user(std::move(user))
{
}

void ActionManager::AddAction(std::int32_t id, std::shared_ptr<IRouteAction> action)
{
    QEL_HOTFIX(AddAction, id, action);
    if (!action)
        throw std::invalid_argument(fmt::format("ActionManager::AddAction: no route given for action {}", id));
    std::lock_guard lock(mutex);
    // try_emplace keeps the first route of an id; replacing it takes a RemoveAction before.
    _actionIdAndRouterDic.try_emplace(id, std::move(action));
}

bool ActionManager::RemoveAction(std::int32_t id)
{
    QEL_HOTFIX(RemoveAction, id);
    std::lock_guard lock(mutex);
    return _actionIdAndRouterDic.erase(id) > 0;
}

std::shared_ptr<IRouteAction> ActionManager::FindRoute(std::int32_t id)
{
    std::lock_guard lock(mutex);
    auto found = _actionIdAndRouterDic.find(id);
    // The caller gets shared ownership, so a route removed by another thread meanwhile lives until
    // Route is done with it.
    return found == _actionIdAndRouterDic.end() ? nullptr : found->second;
}

void ActionManager::OnAction(TcpClient& client, const Bytes& data)
{
    QEL_HOTFIX(OnAction, client, data);
    Route(client, data);
}

void ActionManager::Route(TcpClient& client, std::span<const std::uint8_t> data)
{
    if (data.size() < 4) {
        engine::Log::Warning("User {}: ignored a body of {} bytes, too short for an action id", _userId, data.size());
        return;
    }
    const std::int32_t id = LittleEndian::ReadInt32(data);
    // The route runs without the lock, so that it may register routes or send itself.
    const auto route = FindRoute(id);
    if (!route)
        return;
    std::optional<Bytes> reply;
    try {
        // A body of exactly 4 bytes is valid and gives the route an empty span.
        route->Deserialized(data.subspan(4));
        route->TakeAction(_user.lock());
        reply = route->Serialize();
    } catch (const std::exception& e) {
        engine::Log::Error("User {}: the route of action {} failed, no reply sent: {}", _userId, id, e.what());
        return;
    }
    SendAction(client, id, reply, true);
}

int ActionManager::Send(TcpClient& client, std::int32_t id, const std::optional<Bytes>& data, bool addUserId)
{
    QEL_HOTFIX(Send, client, id, data, addUserId);
    return SendAction(client, id, data, addUserId);
}

int ActionManager::SendAction(TcpClient& client, std::int32_t id, const std::optional<Bytes>& data, bool addUserId)
{
    if (!data)
        return 0;
    // Held until the frame is sent, because _ms is framed in place and another sender would
    // overwrite it.
    std::lock_guard lock(mutex);
    // With a user id the layout is flag at 0, user id at 1 to 8, action id at 9 to 12 and data
    // from 13; without one the action id is at 1 to 4 and data from 5.
    const std::size_t idAt = addUserId ? 9 : 1;
    _ms.assign(idAt + 4, 0);
    _ms[0] = addUserId ? 1 : 0;
    if (addUserId)
        LittleEndian::Write(std::span(_ms).subspan(1), static_cast<std::uint64_t>(_userId), 8);
    LittleEndian::Write(std::span(_ms).subspan(idAt), static_cast<std::uint32_t>(id), 4);
    _ms.insert(_ms.end(), data->begin(), data->end());
    return PackStream::SendTcpFrame(client, _ms, static_cast<int>(_ms.size()), true);
}

void ActionManager::ResetMS()
{
    QEL_HOTFIX(ResetMS);
    std::lock_guard lock(mutex);
    _ms.clear();
}

} // namespace qel
