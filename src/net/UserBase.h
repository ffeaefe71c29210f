// One user of the packet stream: its id, its TCP client and the ActionManager that routes its
// actions. Made by Create (the manager refers back to it without keeping it alive); shared by
// whoever serves the user and the reader callbacks, on any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "net/ActionManager.h"
#include "net/TcpClient.h"

namespace qel {

class UserBase {
    struct Token {};

public:
    // Stores the id and the client and creates the user's ActionManager with that id and itself.
    static std::shared_ptr<UserBase> Create(std::int64_t userId, std::shared_ptr<TcpClient> client);
    UserBase(Token, std::int64_t userId, std::shared_ptr<TcpClient> client);

    const std::shared_ptr<qel::ActionManager>& get_ActionManager() const { return actionManager; }
    std::int64_t get_UserId() const { return userId; }
    const std::shared_ptr<TcpClient>& get_Client() const { return client; }

private:
    std::shared_ptr<qel::ActionManager> actionManager;
    std::int64_t userId;
    std::shared_ptr<TcpClient> client;
};

} // namespace qel
