// One sound of an audio player binding: the event name that plays it, the clip and the volume.
// A plain value record, written in a template as {"MessageName": "Beep", "Clip": {"asset": ...},
// "Volume": 0.8}; not seen by scripts.
#pragma once

#include <memory>
#include <string>

#include "engine/FieldRecord.h"
#include "engine/media/AudioClip.h"

namespace qel {

struct AudioElement {
    QEL_CLASS(AudioElement, (), (MessageName, Clip, Volume), (), ())
    static constexpr bool IsFieldRecord = true;

    std::string MessageName;
    std::shared_ptr<engine::AudioClip> Clip;
    float Volume = 1;
};

} // namespace qel
