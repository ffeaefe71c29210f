// A handler for one action id of the packet stream, registered with an ActionManager by content
// scripts. Called on the thread of the reader that received the action; owned by shared_ptr.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "net/Bytes.h"

namespace qel {

class UserBase;

class IRouteAction {
public:
    virtual ~IRouteAction() = default;

    // The reply to send back, or none.
    virtual std::optional<Bytes> Serialize() = 0;
    // Takes the action data: the body after the action id.
    virtual void Deserialized(std::span<const std::uint8_t> data) = 0;
    // Acts for the user the manager belongs to; user may be none.
    virtual void TakeAction(const std::shared_ptr<UserBase>& user) = 0;
};

} // namespace qel
