/*
 * Passes each static call on to the current runtime and keeps no state of its own; the two folders
 * are turned from the paths in that runtime's options into strings.
 */
#include "engine/Application.h"

#include "engine/Runtime.h"

namespace qel::engine {

void Application::Quit(int exitCode) { Runtime::Current().Quit(exitCode); }
std::string Application::get_persistentDataPath() { return Runtime::Current().Options().dataDir.string(); }
std::string Application::get_builtinPath() { return Runtime::Current().Options().builtinDir.string(); }
int Application::get_targetFrameRate() { return Runtime::Current().TargetFrameRate(); }
void Application::set_targetFrameRate(int fps) { Runtime::Current().SetTargetFrameRate(fps); }
bool Application::get_isQuitting() { return Runtime::Current().QuitRequested(); }

} // namespace qel::engine
