#include "bindings/BindingLog.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "lua/ValueBox.h"

namespace qel {
namespace {

// A vector or another native value by its kind ("a Vector2"), anything else as values describe
// themselves.
std::string Shown(const BindValue& value)
{
    const auto* ref = std::get_if<lua::LuaRef>(&value.Get());
    if (!ref || !ref->IsValid())
        return value.Describe();
    lua_State* L = ref->Push();
    std::string shown = lua::ShownType(L, -1);
    lua_pop(L, 1);
    return shown;
}

} // namespace

void LogMissingPart(const engine::Component& binding, std::string_view part)
{
    engine::Log::Error("{}: {} has no {} to work on", binding.get_gameObject().get_name(), binding.GetTypeName(), part);
}

void LogNotShown(const engine::Component& binding, std::string_view path, const BindValue& value, std::string_view needed)
{
    engine::Log::Error("{}:path:{}: the value {} is not {}; nothing is shown", binding.get_gameObject().get_name(), path,
                       Shown(value), needed);
}

} // namespace qel
