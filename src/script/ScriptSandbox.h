// The standard libraries a content script gets. Content comes from a server and runs on the
// learner's machine, so it gets only what cannot reach the machine: the base library without
// dofile and loadfile (load reads text chunks only), string, table, math, utf8, coroutine, of os
// only time, clock, date and difftime (time and date read the runtime's wall clock, which a
// recorded run's replay reads again), of debug only traceback, and package without loadlib and
// searchpath. Whatever else content needs of the machine goes through the exported classes.
#pragma once

#include <lua.hpp>

namespace qel {

class ScriptSandbox {
public:
    // Opens the sandbox's libraries in L; fits lua::LuaEnv's OpenLibraries.
    static void OpenLibraries(lua_State* L);
};

} // namespace qel
