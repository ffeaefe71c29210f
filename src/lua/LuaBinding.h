// The binding between native values and Lua values, gathered: the conversions of plain values,
// objects and sequences (LuaStack.h), of Lua functions and native callables (LuaFunction.h), and
// the class export that an object's conversion builds on first use (ClassExport.h). Their
// templates refer to one another, so native code that converts values includes this header.
#pragma once

#include "lua/LuaStack.h"
#include "lua/LuaFunction.h"
#include "lua/ClassExport.h"
