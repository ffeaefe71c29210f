// A timeline: tracks of clips, each clip a time span [start, start + duration) carrying a clip
// asset whose behaviour a director runs while its time is inside the span. Read from a JSON
// document (docs/media-formats.md) with clip types from a ClipTypeRegistry. Shared by the
// directors that play it; immutable once loaded; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetResolver.h"
#include "engine/media/ClipTypeRegistry.h"
#include "engine/media/PlayableAsset.h"

namespace qel::engine {

struct TimelineClip {
    std::string displayName;
    double start = 0;
    double duration = 0;
    std::shared_ptr<const PlayableAsset> asset;

    double End() const { return start + duration; }
    bool Contains(double time) const { return time >= start && time < End(); }
};

struct TimelineTrack {
    std::string name;
    bool muted = false;
    std::vector<TimelineClip> clips;
};

class TimelineAsset final : public Asset {
    QEL_CLASS(TimelineAsset, (Asset), (get_duration), (), ())

    // duration < 0 means "up to the end of the last clip".
    TimelineAsset(std::string name, std::vector<TimelineTrack> tracks, double duration = -1);

    // Throws MediaFormatError naming the asset and the path of the bad value. Assets named in
    // clip fields load through resolver; without one such a field is an error.
    static std::shared_ptr<TimelineAsset> FromJson(std::string name, std::string_view text,
                                                   const ClipTypeRegistry& clipTypes = ClipTypeRegistry::Default(),
                                                   AssetResolver* resolver = nullptr);

    std::string_view GetTypeName() const override { return TypeName; }
    double get_duration() const { return duration_; }
    const std::vector<TimelineTrack>& Tracks() const { return tracks_; }

private:
    std::vector<TimelineTrack> tracks_;
    double duration_;
};

} // namespace qel::engine
