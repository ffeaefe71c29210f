// The step clip of a procedure timeline: placed on a track of a timeline document, it names a
// step (FunctionName) and says whether the director pauses there (IsPause); each director that
// plays the timeline gets its own TimelinePlayableBehaviour for it, which raises the step event.
// Registered in the clip type registry by RegisterProcedureBindingTypes. Immutable once loaded.
#pragma once

#include <cstdint>
#include <string>

#include "engine/media/PlayableAsset.h"
#include "lua/HotfixSlot.h"

namespace qel {

class TimelinePlayableAsset final : public engine::PlayableAsset {
    QEL_CLASS(TimelinePlayableAsset, (engine::PlayableAsset), (FunctionName, IsPause, StepIndex), (), ())
    QEL_HOTFIX_CLASS(TimelinePlayableAsset)

    // The step's name: the step event's name and the key of the step's Lua function.
    std::string FunctionName;
    bool IsPause = true;
    // The step's number, for people reading the timeline; not passed to the behaviour.
    std::int32_t StepIndex = 0;

    std::string_view GetTypeName() const override { return TypeName; }
    std::unique_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableDirector& director) const override;
};

} // namespace qel
