// One owner's registrations on the content hub, so that the owner can take all of them back at
// once. Owned by whoever registers (the patch runner); main thread only.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "content/EventLoadManager.h"
#include "engine/Log.h"

namespace qel {

class EventGroup {
public:
    // T is a message type with a TypeName. A listener this group already holds for T is
    // reported and not added again.
    template <class T>
    void AddListener(const EventListener& listener)
    {
        auto& list = _cachedListener[EventLoadManager::EventIdOf<T>()];
        if (std::ranges::find(list, listener) != list.end()) {
            engine::Log::Warning("Event listener is exist : {}", T::TypeName);
            return;
        }
        list.push_back(listener);
        EventLoadManager::AddListener<T>(listener);
    }

    void RemoveAllListener();

private:
    friend class SessionState;
    // By message type, as its event id.
    std::map<int, std::vector<EventListener>> _cachedListener;
};

} // namespace qel
