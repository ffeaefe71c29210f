/*
 * Looks up component types by name, builds the shared registry on first use, and lets Add reject
 * name clashes.
 */
#include "engine/TypeRegistry.h"

#include "engine/EngineTypes.h"

namespace qel::engine {

const ComponentType* TypeRegistry::Find(std::string_view name) const
{
    auto it = types_.find(name);
    // Map nodes stay put, so the pointer survives later registrations.
    return it == types_.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::Default()
{
    static TypeRegistry registry = [] {
        TypeRegistry engine;
        RegisterEngineTypes(engine);
        return engine;
    }();
    return registry;
}

void TypeRegistry::Add(ComponentType type)
{
    auto [it, added] = types_.emplace(type.Name(), type);
    // On a taken name emplace keeps the old entry; type_info objects are compared by value, since
    // one class may have several.
    if (!added && *it->second.class_ != *type.class_)
        throw std::logic_error(fmt::format("two component classes are named {}", type.Name()));
}

} // namespace qel::engine
