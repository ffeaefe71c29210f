/*
 * Maps clip type names to factories that build and fill an asset. Register, in the header, reaches
 * Add with a typed factory; Make looks the name up and runs it on the document's fields.
 */
#include "engine/media/ClipTypeRegistry.h"

#include <stdexcept>

#include <fmt/ranges.h>

namespace qel::engine {

void ClipTypeRegistry::Add(std::string name, const std::type_info& type, Factory factory)
{
    // The type_info objects are compared by value, since one type may have several; for a repeated
    // class emplace then keeps the existing entry.
    auto it = factories_.find(name);
    if (it != factories_.end() && *it->second.type != type)
        throw std::logic_error(fmt::format("two clip types are called \"{}\"", name));
    factories_.emplace(std::move(name), Entry{&type, std::move(factory)});
}

std::shared_ptr<PlayableAsset> ClipTypeRegistry::Make(std::string_view name, const Json& fields, FieldContext& context) const
{
    auto it = factories_.find(name);
    if (it == factories_.end())
        throw FieldValueError(fmt::format("unknown clip type \"{}\" (known: {})", name, fmt::join(Names(), ", ")));
    return it->second.factory(fields, context);
}

std::vector<std::string> ClipTypeRegistry::Names() const
{
    std::vector<std::string> names;
    for (auto& [name, entry] : factories_)
        names.push_back(name);
    return names;
}

ClipTypeRegistry& ClipTypeRegistry::Default()
{
    static ClipTypeRegistry registry;
    return registry;
}

} // namespace qel::engine
