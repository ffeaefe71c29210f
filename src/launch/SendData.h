// The session-end record: how the run ended (0 forced, 1 normal, 3 token refused, 4 platform
// error), whose session it was, and the platform's message when there is one. Stored in
// MessageData when a session ends; its presence makes the receiving scene quit. A plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

struct SendData {
    SendData(std::int32_t type_, std::string id_, std::optional<std::string> data_)
        : type(type_), id(std::move(id_)), data(std::move(data_))
    {
    }

    std::int32_t type;
    std::string id;
    std::optional<std::string> data;

    bool operator==(const SendData&) const = default;
};

} // namespace qel
