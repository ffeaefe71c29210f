// The marker base of every message the content hub (EventLoadManager) carries; a message's
// runtime type is its key. Messages are plain data, made and sent on the main thread.
#pragma once

namespace qel {

class IEventMessage {
public:
    virtual ~IEventMessage() = default;
};

} // namespace qel
