// Errors crossing the script boundary. LuaError is a script error seen from native code: the
// script's message and the Lua traceback at the point of the error. LuaConversionError is a value
// of the wrong kind met while converting between Lua and native values.
#pragma once

#include <stdexcept>
#include <string>

namespace qel::lua {

class LuaError : public std::runtime_error {
public:
    // full: the message, then "\nstack traceback:" and the frames, as the error handler made it.
    explicit LuaError(const std::string& full) : std::runtime_error(full) {}

    // The script's message without the traceback.
    std::string Message() const
    {
        std::string text = what();
        auto cut = text.find("\nstack traceback:");
        return cut == std::string::npos ? text : text.substr(0, cut);
    }
};

class LuaConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qel::lua
