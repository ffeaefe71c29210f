// The callback types offered to scripts: a script function converts into any of them, and native
// code calls it with the listed value. LuaCallback is also what Main:StartHotRenewal receives.
// Called on the main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace qel {

using LuaCallback = std::function<void()>;
using LuaCallbackBool = std::function<void(bool)>;
using LuaCallbackInt = std::function<void(int)>;
using LuaCallbackFloat = std::function<void(float)>;
using LuaCallbackString = std::function<void(const std::string&)>;
// Any native object (a scene object, a component, an asset); nil arrives as null.
using LuaCallbackObject = std::function<void(engine::Object*)>;
using LuaCallbackByteArray = std::function<void(const std::vector<std::uint8_t>&)>;

} // namespace qel
