// An event of a UI control (a click, a changed value) with two kinds of listeners: persistent
// ones, set up with the scene or template, and run-time ones added by the player's code and
// scripts. RemoveAllListeners removes only the run-time ones, so a scene's wiring survives code
// that rewires a control. Invoke calls the persistent listeners, then the run-time ones, each on
// the listener lists as they stood when it started; a listener that throws is logged and the
// others still run. Content sets the persistent listeners that call methods by name
// ({"listeners": [...]}, see PersistentCall); copying a tree copies the persistent listeners,
// aimed at the copied targets, and none of the run-time ones. Main thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/FieldReader.h"
#include "engine/Log.h"
#include "engine/MethodArguments.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/PersistentCall.h"

namespace qel::engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    std::uint64_t AddListener(Listener listener) { return Add(runtime_, std::move(listener), std::nullopt); }
    std::uint64_t AddPersistentListener(Listener listener)
    {
        return Add(persistent_, std::move(listener), std::nullopt);
    }
    // Replaces the persistent listeners that call methods by name with these.
    void SetPersistentCalls(std::vector<PersistentCall> calls)
        requires(sizeof...(Args) <= 1)
    {
        std::erase_if(persistent_, [](const Entry& e) { return e.call.has_value(); });
        for (PersistentCall& call : calls)
            Add(persistent_, nullptr, std::move(call));
    }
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

    // An event with the persistent listeners only; the targets of those calling methods by name
    // go through retarget (Ref<Component> to Ref<Component>), as a copied tree's references do.
    template <class Retarget>
    UiEvent CopyPersistent(Retarget&& retarget) const
    {
        UiEvent copy;
        copy.persistent_ = persistent_;
        copy.nextId_ = nextId_;
        for (Entry& entry : copy.persistent_)
            if (entry.call)
                entry.call = entry.call->WithTarget(retarget(entry.call->Target()));
        return copy;
    }

private:
    // A listener of code (listener), or one calling a method by name (call).
    struct Entry {
        std::uint64_t id;
        Listener listener;
        std::optional<PersistentCall> call;
    };

    std::uint64_t Add(std::vector<Entry>& list, Listener listener, std::optional<PersistentCall> call)
    {
        const std::uint64_t id = nextId_++;
        list.push_back({id, std::move(listener), std::move(call)});
        return id;
    }

    static void Call(const Entry& entry, Args&... args)
    {
        try {
            if (entry.call) {
                MethodArguments passed;
                (passed.Offer(&args), ...);
                entry.call->Invoke(passed);
            } else {
                entry.listener(args...);
            }
        } catch (const std::exception& e) {
            Log::Error("A UI event listener failed: {}", e.what());
        }
    }

    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    std::uint64_t nextId_ = 1;
};

// {"listeners": [{"target": {"ref": "Path", "component": "Type"}, "method": "Name"}, ...]}: the
// event's persistent listeners that call methods by name. Events passing more than one value take
// none from content.
template <class... Args>
    requires(sizeof...(Args) <= 1)
struct FieldReader<UiEvent<Args...>> {
    static void Read(const Json& value, UiEvent<Args...>& field, FieldContext& context)
    {
        if (!value.is_object() || !value.contains("listeners") || !value["listeners"].is_array() ||
            !detail::HasOnlyKeys(value, {"listeners"}))
            detail::Expected(R"({"listeners": [...]})", value);
        MethodArguments passed;
        (passed.Offer(static_cast<std::remove_reference_t<Args>*>(nullptr)), ...);
        std::string passedNames;
        ((passedNames = EventArgumentName<Args>()), ...);
        const Json& listeners = value["listeners"];
        std::vector<PersistentCall> calls;
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            try {
                calls.push_back(PersistentCall::Read(listeners[i], context, passed, passedNames));
            } catch (const FieldValueError& e) {
                throw FieldValueError(fmt::format("listeners[{}]: {}", i, e.what()));
            }
        }
        field.SetPersistentCalls(std::move(calls));
    }
};

template <class... Args>
struct FieldCopier<UiEvent<Args...>> {
    static UiEvent<Args...> Copy(const UiEvent<Args...>& value, const ObjectRemap& remap)
    {
        return value.CopyPersistent(
            [&remap](const Ref<Component>& target) { return FieldCopier<Ref<Component>>::Copy(target, remap); });
    }
};

} // namespace qel::engine
