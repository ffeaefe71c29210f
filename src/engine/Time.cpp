/*
 * Forwards the static clock calls to the runtime current at that moment, keeping no state here.
 */
#include "engine/Time.h"

#include "engine/Runtime.h"

namespace qel::engine {

// Game time and the frame number both come from Now(); the other readings have runtime calls of
// their own.
double Time::get_time() { return Runtime::Current().Now().time; }
double Time::get_deltaTime() { return Runtime::Current().DeltaTime(); }
double Time::get_unscaledTime() { return Runtime::Current().UnscaledTime(); }
double Time::get_unscaledDeltaTime() { return Runtime::Current().UnscaledDeltaTime(); }
double Time::get_realtimeSinceStartup() { return Runtime::Current().RealtimeSinceStartup(); }
std::int64_t Time::get_frameCount() { return Runtime::Current().Now().frame; }
double Time::get_timeScale() { return Runtime::Current().TimeScale(); }
void Time::set_timeScale(double scale) { Runtime::Current().SetTimeScale(scale); }

} // namespace qel::engine
