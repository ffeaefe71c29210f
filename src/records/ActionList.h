// A list of subscribers to one kind of notice (a warning text, a download share), called in the
// order they subscribed. Subscribing hands back an id by which the subscriber leaves. A value
// owned by the session controller; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qel {

template <class... A>
class ActionList {
public:
    using Subscriber = std::function<void(const A&...)>;

    std::uint64_t Subscribe(Subscriber subscriber)
    {
        entries_.emplace_back(++lastId_, std::move(subscriber));
        return lastId_;
    }
    void Unsubscribe(std::uint64_t id)
    {
        std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
    }
    bool Empty() const { return entries_.empty(); }
    // Calls every subscriber; one that subscribes or leaves meanwhile does not disturb the call.
    void Invoke(const A&... args) const
    {
        const auto entries = entries_;
        for (const auto& [id, subscriber] : entries)
            subscriber(args...);
    }

private:
    std::vector<std::pair<std::uint64_t, Subscriber>> entries_;
    std::uint64_t lastId_ = 0;
};

} // namespace qel
