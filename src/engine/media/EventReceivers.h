// The calls animation clip events make: an event names a method, and every component on the
// animated object whose class is registered for calls by name (MethodReceivers) and describes a
// public method of that name gets it called. The method may take nothing, the event's text
// (std::string), its number (float or double), its integer, or the whole AnimationEvent.
// Registering here registers with MethodReceivers::Default(), so the same classes can also be
// called from UI event listeners. Subsystems register their component types at start-up; main
// thread only.
#pragma once

#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MethodReceivers.h"
#include "engine/media/AnimationEvent.h"

namespace qel::engine {

class EventReceivers {
public:
    explicit EventReceivers(MethodReceivers& methods) : methods_(methods) {}

    // Registering a class again does nothing. Only the exact class registered is called.
    template <class T>
    void Register()
    {
        static_assert(std::is_base_of_v<Component, T>, "animation events call components");
        methods_.Register<T>();
    }

    // Calls event.functionName on the components of object; returns how many were called and
    // logs an error naming the method and the object when none was.
    int Send(GameObject& object, const AnimationEvent& event) const;

    // Over MethodReceivers::Default().
    static EventReceivers& Default();

private:
    MethodReceivers& methods_;
};

} // namespace qel::engine
