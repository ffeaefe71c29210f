// One user of the packet stream: its id, its TCP client and the ActionManager that routes its
// actions. Made by Create (the manager refers back to it without keeping it alive); shared by
// whoever serves the user and the reader callbacks, on any thread. Scripts reach Create and the
// three properties, each with a hot-patch slot, so those are for the main thread: a reader's
// callback takes what it needs (the manager) before the reader starts.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Describe.h"
#include "lua/HotfixSlot.h"
#include "net/ActionManager.h"
#include "net/TcpClient.h"

namespace qel {

class UserBase : public std::enable_shared_from_this<UserBase> {
    QEL_CLASS(UserBase, (), (Create, get_ActionManager, get_UserId, get_Client), (), ())
    QEL_HOTFIX_CLASS(UserBase)

private:
    struct Token {};

public:
    // Stores the id and the client and creates the user's ActionManager with that id and itself.
    static std::shared_ptr<UserBase> Create(std::int64_t userId, std::shared_ptr<TcpClient> client);
    UserBase(Token, std::int64_t userId, std::shared_ptr<TcpClient> client);

    std::shared_ptr<qel::ActionManager> get_ActionManager() const
    {
        QEL_HOTFIX(get_ActionManager);
        return actionManager;
    }
    std::int64_t get_UserId() const
    {
        QEL_HOTFIX(get_UserId);
        return userId;
    }
    std::shared_ptr<TcpClient> get_Client() const
    {
        QEL_HOTFIX(get_Client);
        return client;
    }

private:
    std::shared_ptr<qel::ActionManager> actionManager;
    std::int64_t userId;
    std::shared_ptr<TcpClient> client;
};

} // namespace qel
