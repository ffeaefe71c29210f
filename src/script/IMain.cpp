#include "script/IMain.h"

#include <optional>

namespace qel {

lua::LuaFunction IMain::FunctionNamed(const char* name) const
{
    auto function = table_.Get<std::optional<lua::LuaFunction>>(name);
    if (!function)
        throw lua::LuaError(std::string("no such function ") + name);
    return std::move(*function);
}

} // namespace qel
