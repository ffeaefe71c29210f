// The content hub: a static message hub keyed by the message's type (its event id). Listeners of
// an id are called synchronously, last registered first; a listener may remove itself, and may
// send further messages, while it is called. Deferred sends wait for a later frame's Update.
// Lives for the process; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "content/IEventMessage.h"

namespace qel {

// A listener is compared by identity: the same listener object, not an equal function.
using EventListener = std::shared_ptr<const std::function<void(const IEventMessage&)>>;

inline EventListener MakeEventListener(std::function<void(const IEventMessage&)> function)
{
    return std::make_shared<const std::function<void(const IEventMessage&)>>(std::move(function));
}

class EventLoadManager {
public:
    // A message held back for a later frame.
    struct PostWrapper {
        std::int64_t PostFrame = 0;
        int EventID = 0;
        std::shared_ptr<const IEventMessage> Message;

        void OnRelease();
    };

    // Any stable per-type integer serves; the type's hash is one.
    static int EventIdOf(const std::type_info& type)
    {
        return static_cast<int>(static_cast<std::uint32_t>(std::type_index(type).hash_code()));
    }
    template <class T>
    static int EventIdOf()
    {
        return EventIdOf(typeid(T));
    }

    template <class T>
    static void AddListener(const EventListener& listener)
    {
        AddListener(EventIdOf<T>(), listener);
    }
    static void AddListener(const std::type_info& eventType, const EventListener& listener)
    {
        AddListener(EventIdOf(eventType), listener);
    }
    // A listener already registered for the id is not added again.
    static void AddListener(int eventId, const EventListener& listener);

    template <class T>
    static void RemoveListener(const EventListener& listener)
    {
        RemoveListener(EventIdOf<T>(), listener);
    }
    static void RemoveListener(const std::type_info& eventType, const EventListener& listener)
    {
        RemoveListener(EventIdOf(eventType), listener);
    }
    static void RemoveListener(int eventId, const EventListener& listener);

    static void SendMessage(const IEventMessage& message) { SendMessage(EventIdOf(typeid(message)), message); }
    static void SendMessage(int eventId, const IEventMessage& message);

    static void PostMessage(std::shared_ptr<const IEventMessage> message);
    static void PostMessage(int eventId, std::shared_ptr<const IEventMessage> message);
    // Sends, newest first, every deferred message posted before the current frame.
    static void Update();

    static void ClearListeners();
    static int GetAllListenerCount();

private:
    friend class SessionState;
    static inline std::map<int, std::vector<EventListener>> _listeners;
    static inline std::vector<PostWrapper> _postWrappers;
};

} // namespace qel
