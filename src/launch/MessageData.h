// What passes between the receiving scene and the main scene, for the whole process: the launch
// message from its arrival until the session controller takes it, and the session-end record that
// makes the receiving scene quit. Static; survives scene loads; main thread only.
#pragma once

#include <optional>
#include <string>

#include "launch/SendData.h"

namespace qel {

class MessageData {
public:
    MessageData() = delete;

    // The launch message as received (an empty text too, which does not read); none before one
    // arrives and once the main scene has taken it.
    static inline std::optional<std::string> receiveData;
    // Set when the session has ended.
    static inline std::optional<SendData> sendData;
};

} // namespace qel
