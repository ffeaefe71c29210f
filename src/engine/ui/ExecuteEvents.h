// Delivers one pointer event to the handlers on an object: every active, enabled component of
// the object that implements the handler interface, in component order. An exception from a
// handler is logged with the object's path and the others still run. Stateless; main thread.
#pragma once

#include <exception>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/EventHandlers.h"

namespace qel::engine {

class ExecuteEvents {
public:
    template <class Handler>
    using Method = void (Handler::*)(PointerEventData&);

    template <class Handler>
    static bool CanHandle(const GameObject& go)
    {
        for (auto& c : go.Components())
            if (dynamic_cast<Handler*>(c.get()) && c->get_isActiveAndEnabled())
                return true;
        return false;
    }

    // The object itself or its nearest ancestor that can handle the event; null when none.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go)
    {
        for (; go; go = go->Parent())
            if (CanHandle<Handler>(*go))
                return go;
        return nullptr;
    }

    // Calls the handlers on go; false when it has none.
    template <class Handler>
    static bool Execute(GameObject* go, PointerEventData& data, Method<Handler> method)
    {
        if (!go || !go->IsAlive())
            return false;
        std::vector<Ref<Component>> handlers;
        for (auto& c : go->Components())
            if (dynamic_cast<Handler*>(c.get()) && c->get_isActiveAndEnabled())
                handlers.emplace_back(c.get());
        for (auto& ref : handlers)
            if (Component* c = ref.Get(); c && c->get_isActiveAndEnabled())
                Call(*go, dynamic_cast<Handler&>(*c), data, method);
        return !handlers.empty();
    }

    // Executes on the nearest object up from go that handles the event; returns that object.
    template <class Handler>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, Method<Handler> method)
    {
        GameObject* target = GetEventHandler<Handler>(go);
        Execute<Handler>(target, data, method);
        return target;
    }

private:
    template <class Handler>
    static void Call(GameObject& go, Handler& handler, PointerEventData& data, Method<Handler> method)
    {
        try {
            (handler.*method)(data);
        } catch (const std::exception& e) {
            Log::Error("A pointer event handler on '{}' failed: {}", go.GetPath(), e.what());
        }
    }
};

} // namespace qel::engine
