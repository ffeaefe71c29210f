// What a server-side controller of packet-stream users offers: routing a user's body and telling
// which user a connection belongs to. Implemented by content scripts; the player has none.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "net/TcpClient.h"

namespace qel {

class IUserController {
public:
    virtual ~IUserController() = default;

    virtual void OnAction(std::int64_t userId, const std::shared_ptr<TcpClient>& tcpClient,
                          std::span<const std::uint8_t> data) = 0;
    // The id of the user on client, or defValue when it is not known.
    virtual std::int64_t GetUserId(const std::shared_ptr<TcpClient>& client, std::int64_t defValue) = 0;
};

} // namespace qel
