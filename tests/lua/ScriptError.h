// The message of the error a chunk raises, for tests that check what scripts are refused.
#pragma once

#include <string>

#include "lua/LuaEnv.h"
#include "lua/LuaError.h"

namespace qel::lua::testing {

// "no error" when the chunk runs through.
inline std::string ErrorOf(LuaEnv& env, const std::string& chunk)
{
    try {
        env.DoString(chunk);
    } catch (const LuaError& e) {
        return e.Message();
    }
    return "no error";
}

} // namespace qel::lua::testing
