/*
 * Carries a component's requests to its scene object, the current runtime and that runtime's
 * routine scheduler; the component itself keeps only its flags.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"

namespace qel::engine {

Component::~Component() = default;

Transform& Component::get_transform() const
{
    return gameObject_->get_transform();
}

void Component::set_enabled(bool value)
{
    // Setting the same value again is not a change, so the runtime is not told twice.
    if (enabled_ == value)
        return;
    enabled_ = value;
    // Outside a scene only the flag is stored.
    if (gameObject_ && gameObject_->get_scene())
        Runtime::Current().OnEnabledChanged(*this);
}

std::uint64_t Component::StartRoutine(Routine routine)
{
    return StartRoutine(std::string(), std::move(routine));
}

std::uint64_t Component::StartRoutine(std::string name, Routine routine)
{
    if (!IsAlive() || !gameObject_->get_activeInHierarchy()) {
        Log::Error("Routine '{}' couldn't be started because the game object '{}' is inactive", name,
                   gameObject_->GetPath());
        // Zero tells the caller that nothing was started.
        return 0;
    }
    return Runtime::Current().Routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name)
{
    Runtime::Current().Routines().StopByName(this, name);
}

void Component::StopRoutine(std::uint64_t id)
{
    // The id alone picks the routine; unlike the stop by name, this component is not passed along.
    Runtime::Current().Routines().Stop(id);
}

void Component::StopAllRoutines()
{
    Runtime::Current().Routines().StopAll(this);
}

} // namespace qel::engine
