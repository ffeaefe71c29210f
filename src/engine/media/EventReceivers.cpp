/*
 * Delivers one animation event to the components of an object through the shared method lookup.
 * Send packs the event's parameters once, offers them to each component in turn and counts the
 * calls that went through.
 */
#include "engine/media/EventReceivers.h"

#include <vector>

#include "engine/Log.h"

namespace qel::engine {

int EventReceivers::Send(GameObject& object, const AnimationEvent& event) const
{
    MethodArguments arguments;
    arguments.text = event.stringParameter;
    arguments.number = event.floatParameter;
    arguments.integer = event.intParameter;
    arguments.Offer(&event);
    // A called method may add or remove components: walk handles taken beforehand.
    std::vector<Ref<Component>> components;
    // Components added by a called method are not in this list, so they miss this event.
    for (auto& component : object.Components())
        components.emplace_back(component.get());
    int called = 0;
    for (const Ref<Component>& ref : components)
        if (Component* component = ref.Get();
            component && methods_.Call(*component, event.functionName, arguments) == MethodLookup::Callable)
            ++called;
    if (called == 0)
        Log::Error("Animation event \"{}\" on {} has no receiver", event.functionName, object.GetPath());
    return called;
}

EventReceivers& EventReceivers::Default()
{
    static EventReceivers receivers(MethodReceivers::Default());
    return receivers;
}

} // namespace qel::engine
