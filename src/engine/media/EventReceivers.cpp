#include "engine/media/EventReceivers.h"

#include <vector>

#include "engine/Log.h"

namespace qel::engine {

int EventReceivers::Send(GameObject& object, const AnimationEvent& event) const
{
    // A called method may add or remove components: walk handles taken beforehand.
    std::vector<Ref<Component>> components;
    for (auto& component : object.Components())
        components.emplace_back(component.get());
    int called = 0;
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        if (!component)
            continue;
        auto it = callers_.find(std::type_index(typeid(*component)));
        if (it != callers_.end() && it->second(*component, event))
            ++called;
    }
    if (called == 0)
        Log::Error("Animation event \"{}\" on {} has no receiver", event.functionName, object.GetPath());
    return called;
}

EventReceivers& EventReceivers::Default()
{
    static EventReceivers receivers;
    return receivers;
}

} // namespace qel::engine
