/*
 * Looks up the caller registered under a component's exact class and runs it, with a null
 * component to check only or with the real one to call. Both paths share that caller, so a check
 * and a call give the same answer.
 */
#include "engine/MethodReceivers.h"

#include "engine/TypeRegistry.h"

namespace qel::engine {

const MethodReceivers::Caller* MethodReceivers::CallerOf(const Component& component) const
{
    auto it = callers_.find(std::type_index(typeid(component)));
    // Points into the map's node, which stays in place when later registrations grow the map.
    return it == callers_.end() ? nullptr : &it->second;
}

MethodLookup MethodReceivers::Find(const Component& component, std::string_view method,
                                   const MethodArguments& arguments) const
{
    const Caller* caller = CallerOf(component);
    return caller ? (*caller)(nullptr, method, arguments) : MethodLookup::UnregisteredClass;
}

MethodLookup MethodReceivers::Call(Component& component, std::string_view method,
                                   const MethodArguments& arguments) const
{
    const Caller* caller = CallerOf(component);
    return caller ? (*caller)(&component, method, arguments) : MethodLookup::UnregisteredClass;
}

MethodReceivers& MethodReceivers::Default()
{
    return TypeRegistry::Default().Receivers();
}

} // namespace qel::engine
