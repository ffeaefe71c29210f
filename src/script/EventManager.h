// The process-wide event bus: native components and scripts signal each other by plain,
// case-sensitive event names, either by name alone or under a scene object. A raise reaches only
// the handlers of exactly its shape (the number and types of its arguments). Static, never
// instantiated; its registries live for the whole process. Main thread only, no locks.
//
// Name dispatch walks the list by position and tolerates changes made by the handlers: a handler
// that unregisters itself or one before it does not make the next one be skipped, and handlers
// added during the raise run in it. Per-object dispatch does not tolerate them: a handler that
// registers or unregisters under the same object and name fails the raise with
// CollectionModifiedError once it returns. A handler's exception ends the raise and reaches the
// raiser; the bus catches and logs nothing.
//
// Scripts see the argument-free forms only (native.EventManager.RegisterEvent(name, fn) and so
// on): a script function is the handler, and the same function names the same handler. Those
// forms, and the argument-free raises, carry hot-patch slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "lua/HotfixSlot.h"
#include "script/EventHandler.h"

namespace qel {

namespace lua {
class LuaFunction;
}

class EventManager {
    QEL_CLASS(EventManager, (),
              ((void(std::string_view, lua::LuaFunction))RegisterEvent,
               (void(std::string_view, lua::LuaFunction))UnRegisterEvent, (void(std::string_view))ExecuteEvent,
               (void(engine::GameObject&, std::string_view, lua::LuaFunction))RegisterEvent,
               (void(engine::GameObject&, std::string_view, lua::LuaFunction))UnRegisterEvent,
               (void(engine::GameObject&, std::string_view))ExecuteEvent),
              (), ())
    QEL_HOTFIX_CLASS(EventManager)

    EventManager() = delete;

    // The script forms: the function is an argument-free handler (see ScriptHandler).
    static void RegisterEvent(std::string_view name, lua::LuaFunction handler);
    static void UnRegisterEvent(std::string_view name, lua::LuaFunction handler);
    static void RegisterEvent(engine::GameObject& object, std::string_view name, lua::LuaFunction handler);
    static void UnRegisterEvent(engine::GameObject& object, std::string_view name, lua::LuaFunction handler);

    // Appends the handler to the name's list; registering an equal handler twice runs it twice.
    template <class... A>
    static void RegisterEvent(std::string_view name, const EventHandler<A...>& handler)
    {
        AddNamed(name, handler.Call());
    }
    // Removes the first handler equal to this one; nothing when there is none.
    template <class... A>
    static void UnRegisterEvent(std::string_view name, const EventHandler<A...>& handler)
    {
        RemoveNamed(name, *handler.Call());
    }
    template <class... A>
    static void ExecuteEvent(std::string_view name, const A&... args);

    template <class... A>
    static void RegisterEvent(engine::GameObject& object, std::string_view name, const EventHandler<A...>& handler)
    {
        AddOnObject(object, name, handler.Call());
    }
    // Removing the last handler of a name forgets the name; the object itself stays known.
    template <class... A>
    static void UnRegisterEvent(engine::GameObject& object, std::string_view name, const EventHandler<A...>& handler)
    {
        RemoveOnObject(object, name, *handler.Call());
    }
    template <class... A>
    static void ExecuteEvent(engine::GameObject& object, std::string_view name, const A&... args);

private:
    friend struct EventRegistries;
    friend class SessionState;
    // Forgets every handler and name of both registries (a new session); never during a raise.
    static void ClearRegistries();
    static bool RegistriesEmpty();
    using HandlerPtr = std::shared_ptr<const detail::HandlerBase>;

    struct HandlerList {
        std::vector<HandlerPtr> entries;
        // Bumped by every change, so that a per-object walk notices changes made under it.
        std::uint64_t version = 0;
    };

    static void AddNamed(std::string_view name, HandlerPtr handler);
    static void RemoveNamed(std::string_view name, const detail::HandlerBase& handler);
    static void AddOnObject(engine::GameObject& object, std::string_view name, HandlerPtr handler);
    static void RemoveOnObject(engine::GameObject& object, std::string_view name, const detail::HandlerBase& handler);
    static void RemoveFirstEqual(HandlerList& list, const detail::HandlerBase& handler);

    // Null when the name has never been registered.
    static HandlerList* FindNamed(std::string_view name);
    // Shared, so that a list emptied and forgotten during its own dispatch outlives the walk.
    static std::shared_ptr<HandlerList> FindOnObject(engine::GameObject& object, std::string_view name);
    [[noreturn]] static void ThrowModified(const engine::Ref<engine::GameObject>& object, std::string_view name);

    // Whether the name walk stays at position after calling called (null when the entry there was
    // of another shape): it does when the entry now there is a different handler of the raised
    // shape, which means entries before it were removed.
    template <class Shape>
    static bool StaysAt(const HandlerList& list, std::size_t position, const Shape* called)
    {
        if (position >= list.entries.size())
            return false;
        auto* now = dynamic_cast<const Shape*>(list.entries[position].get());
        if (!now || !called)
            return now != called;
        return !now->Equals(*called);
    }
};

template <class... A>
void EventManager::ExecuteEvent(std::string_view name, const A&... args)
{
    if constexpr (sizeof...(A) == 0) {
        QEL_HOTFIX_AT((static_cast<void (*)(std::string_view)>(&EventManager::ExecuteEvent)), name);
    }
    static_assert(sizeof...(A) <= 3, "events carry zero to three arguments");
    using Shape = detail::Callable<EventArg<A>...>;
    HandlerList* list = FindNamed(name);
    if (!list)
        return;
    for (std::size_t position = 0; position < list->entries.size();) {
        const HandlerPtr entry = list->entries[position]; // kept alive if the handler removes it
        auto* handler = dynamic_cast<const Shape*>(entry.get());
        if (handler)
            handler->Invoke(args...);
        if (!StaysAt(*list, position, handler))
            ++position;
    }
}

template <class... A>
void EventManager::ExecuteEvent(engine::GameObject& object, std::string_view name, const A&... args)
{
    if constexpr (sizeof...(A) == 0) {
        QEL_HOTFIX_AT((static_cast<void (*)(engine::GameObject&, std::string_view)>(&EventManager::ExecuteEvent)), object, name);
    }
    static_assert(sizeof...(A) <= 3, "events carry zero to three arguments");
    using Shape = detail::Callable<EventArg<A>...>;
    const std::shared_ptr<HandlerList> list = FindOnObject(object, name);
    if (!list)
        return;
    const engine::Ref<engine::GameObject> target(object);
    const std::uint64_t version = list->version;
    for (std::size_t position = 0; position < list->entries.size(); ++position) {
        const HandlerPtr entry = list->entries[position];
        if (auto* handler = dynamic_cast<const Shape*>(entry.get())) {
            handler->Invoke(args...);
            if (list->version != version)
                ThrowModified(target, name);
        }
    }
}

} // namespace qel
