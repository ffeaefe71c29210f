/*
 * Keeps event handlers in two registries, one by name and one by object and name, and adds,
 * removes and finds them there. Script functions are first wrapped into handler values and then
 * passed to the overloads that take those. Each change to a list raises its version, so whoever
 * walks the list can tell that it changed.
 */
#include "script/EventManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "lua/LuaBinding.h"
#include "script/CollectionModifiedError.h"
#include "script/ScriptHandler.h"

namespace qel {
namespace {

// Event names looked up by string_view without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Lookup by string_view needs both halves transparent: the hash through is_transparent, the
// comparison through std::equal_to<>.
template <class Value>
using ByName = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

} // namespace

// The two registries, made on first use and cleared only between sessions. Lists of the name
// registry are never removed during a session, and unordered_map keeps references to its elements
// across inserts, so a name walk may hold its list while handlers register new names.
struct EventRegistries {
    // Lists are held by value here since none is erased singly; the object registry shares its
    // lists because RemoveOnObject can erase one during a walk.
    ByName<EventManager::HandlerList> eventDic;
    // Keyed by the object's slot, which is unique to the object and outlives it: a destroyed
    // object's entry can never be taken over by a new object at the same address.
    std::unordered_map<std::shared_ptr<engine::ObjectSlot>, ByName<std::shared_ptr<EventManager::HandlerList>>> objEventDic;
};

namespace {

EventRegistries& Registry()
{
    static EventRegistries registries;
    return registries;
}

} // namespace

void EventManager::RegisterEvent(std::string_view name, lua::LuaFunction handler)
{
    // The cast picks one overload, as the name alone is ambiguous. This line must come before the
    // next, which moves handler away.
    QEL_HOTFIX_AT((static_cast<void (*)(std::string_view, lua::LuaFunction)>(&EventManager::RegisterEvent)), name, handler);
    RegisterEvent(name, ScriptHandler(std::move(handler)));
}

void EventManager::UnRegisterEvent(std::string_view name, lua::LuaFunction handler)
{
    QEL_HOTFIX_AT((static_cast<void (*)(std::string_view, lua::LuaFunction)>(&EventManager::UnRegisterEvent)), name, handler);
    // The wrapper is made afresh; it matches the registered one because handlers of the same
    // script function compare equal.
    UnRegisterEvent(name, ScriptHandler(std::move(handler)));
}

void EventManager::RegisterEvent(engine::GameObject& object, std::string_view name, lua::LuaFunction handler)
{
    QEL_HOTFIX_AT((static_cast<void (*)(engine::GameObject&, std::string_view, lua::LuaFunction)>(&EventManager::RegisterEvent)),
                  object, name, handler);
    RegisterEvent(object, name, ScriptHandler(std::move(handler)));
}

void EventManager::UnRegisterEvent(engine::GameObject& object, std::string_view name, lua::LuaFunction handler)
{
    QEL_HOTFIX_AT((static_cast<void (*)(engine::GameObject&, std::string_view, lua::LuaFunction)>(&EventManager::UnRegisterEvent)),
                  object, name, handler);
    UnRegisterEvent(object, name, ScriptHandler(std::move(handler)));
}

// Duplicates are kept: a handler registered twice has two entries and needs two removals.
void EventManager::AddNamed(std::string_view name, HandlerPtr handler)
{
    auto& dic = Registry().eventDic;
    auto it = dic.find(name);
    if (it == dic.end())
        it = dic.emplace(std::string(name), HandlerList{}).first;
    it->second.entries.push_back(std::move(handler));
    ++it->second.version;
}

// An unknown name is ignored, and a list that becomes empty stays in the registry, so pointers
// from FindNamed remain valid.
void EventManager::RemoveNamed(std::string_view name, const detail::HandlerBase& handler)
{
    if (HandlerList* list = FindNamed(name))
        RemoveFirstEqual(*list, handler);
}

void EventManager::AddOnObject(engine::GameObject& object, std::string_view name, HandlerPtr handler)
{
    auto& names = Registry().objEventDic[object.Slot()];
    auto it = names.find(name);
    if (it == names.end())
        it = names.emplace(std::string(name), std::make_shared<HandlerList>()).first;
    it->second->entries.push_back(std::move(handler));
    ++it->second->version;
}

void EventManager::RemoveOnObject(engine::GameObject& object, std::string_view name, const detail::HandlerBase& handler)
{
    auto& dic = Registry().objEventDic;
    auto names = dic.find(object.Slot());
    if (names == dic.end())
        return;
    auto it = names->second.find(name);
    if (it == names->second.end())
        return;
    RemoveFirstEqual(*it->second, handler);
    // The version has already gone up when the list is erased, so a walk still holding it sees the
    // change, though a later registration starts a new list.
    if (it->second->entries.empty())
        names->second.erase(it);
}

// Takes out just the first match and keeps the order of the rest: removing A from A, B, A leaves
// B, A. With no match the version stays as it was.
void EventManager::RemoveFirstEqual(HandlerList& list, const detail::HandlerBase& handler)
{
    auto it = std::find_if(list.entries.begin(), list.entries.end(), [&](const HandlerPtr& entry) { return entry->Equals(handler); });
    if (it == list.entries.end())
        return;
    list.entries.erase(it);
    ++list.version;
}

// Must not run during a walk by name: pointers from FindNamed dangle afterwards, whereas lists
// from FindOnObject live on with their holders.
void EventManager::ClearRegistries()
{
    Registry() = {};
}

// A name whose handlers are all gone still counts as an entry in the name registry.
bool EventManager::RegistriesEmpty()
{
    return Registry().eventDic.empty() && Registry().objEventDic.empty();
}

EventManager::HandlerList* EventManager::FindNamed(std::string_view name)
{
    auto& dic = Registry().eventDic;
    auto it = dic.find(name);
    return it == dic.end() ? nullptr : &it->second;
}

std::shared_ptr<EventManager::HandlerList> EventManager::FindOnObject(engine::GameObject& object, std::string_view name)
{
    auto& dic = Registry().objEventDic;
    // Uses find rather than operator[], so that asking about an object without handlers adds no
    // entry for it.
    auto names = dic.find(object.Slot());
    if (names == dic.end())
        return nullptr;
    auto it = names->second.find(name);
    return it == names->second.end() ? nullptr : it->second;
}

// The object is tested first because a handler may have destroyed it, and then there is no path to
// ask for.
void EventManager::ThrowModified(const engine::Ref<engine::GameObject>& object, std::string_view name)
{
    throw CollectionModifiedError(std::string(name), object ? object->GetPath() : std::string("a destroyed object"));
}

} // namespace qel
