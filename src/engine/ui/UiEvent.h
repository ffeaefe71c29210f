// An event of a UI control (a click, a changed value) with two kinds of listeners: persistent
// ones, set up with the scene or template, and run-time ones added by the player's code and
// scripts. RemoveAllListeners removes only the run-time ones, so a scene's wiring survives code
// that rewires a control. Invoke calls the persistent listeners, then the run-time ones, each on
// the listener lists as they stood when it started; a listener that throws is logged and the
// others still run. Main thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace qel::engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    std::uint64_t AddListener(Listener listener) { return Add(runtime_, std::move(listener)); }
    std::uint64_t AddPersistentListener(Listener listener) { return Add(persistent_, std::move(listener)); }
    // Removes a listener of either kind by id; an unknown id is ignored.
    void RemoveListener(std::uint64_t id)
    {
        std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; });
        std::erase_if(persistent_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { runtime_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    void Invoke(Args... args) const
    {
        const auto persistent = persistent_;
        const auto added = runtime_;
        for (const auto* list : {&persistent, &added})
            for (const Entry& entry : *list)
                Call(entry, args...);
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };

    std::uint64_t Add(std::vector<Entry>& list, Listener listener)
    {
        const std::uint64_t id = nextId_++;
        list.push_back({id, std::move(listener)});
        return id;
    }

    static void Call(const Entry& entry, Args&... args)
    {
        try {
            entry.listener(args...);
        } catch (const std::exception& e) {
            Log::Error("A UI event listener failed: {}", e.what());
        }
    }

    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    std::uint64_t nextId_ = 1;
};

} // namespace qel::engine
