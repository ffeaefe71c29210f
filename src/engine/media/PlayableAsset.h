// The content of a timeline clip: a described class whose public fields the timeline document
// sets, and which makes the clip's behaviour for each director that plays the timeline. Clip
// types are found by name in a ClipTypeRegistry. Owned by its timeline asset; immutable once
// loaded; main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Describe.h"
#include "engine/media/PlayableBehaviour.h"

namespace qel::engine {

class PlayableDirector;

class PlayableAsset {
    QEL_CLASS(PlayableAsset, (), (), (), ())

    virtual ~PlayableAsset() = default;
    // The registered type name ("TimelinePlayableAsset").
    virtual std::string_view GetTypeName() const = 0;
    virtual std::unique_ptr<PlayableBehaviour> CreateBehaviour(PlayableDirector& director) const = 0;
};

} // namespace qel::engine
