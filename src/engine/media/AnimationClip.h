// An animation: its length, frame rate, how it wraps at the end, and the events it calls at
// given times. No curves are kept: the player models when an animation runs and what it calls,
// not the poses. Read from a JSON document (docs/media-formats.md), alone or inside an animator
// controller. Shared by every animation and animator that plays it, so a change to its events
// is seen by all of them; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

#include "engine/Asset.h"
#include "engine/FieldReader.h"
#include "engine/media/AnimationEvent.h"

namespace qel::engine {

class MediaDocument;

// Once: stops and rewinds at the end; Loop: starts over; ClampForever: holds the last pose.
enum class WrapMode { Once, Loop, ClampForever };
BOOST_DESCRIBE_ENUM(WrapMode, Once, Loop, ClampForever)

class AnimationClip final : public Asset {
    QEL_CLASS(AnimationClip, (Asset),
              (get_length, get_frameRate, get_wrapMode, get_isLooping, get_events, set_events, AddEvent), (), ())

    // length must not be negative and frameRate must be positive (throws otherwise).
    AnimationClip(std::string name, double length, double frameRate = 30, WrapMode wrapMode = WrapMode::Once);

    // The document of one clip; throws MediaFormatError naming the asset and the bad key.
    static std::shared_ptr<AnimationClip> FromJson(std::string name, std::string_view text);
    // A clip object inside a larger document (an animator controller's "clips").
    static std::shared_ptr<AnimationClip> Read(const MediaDocument& doc, const Json& object, const std::string& where,
                                               std::string name);

    std::string_view GetTypeName() const override { return TypeName; }
    double get_length() const { return length_; }
    double get_frameRate() const { return frameRate_; }
    WrapMode get_wrapMode() const { return wrapMode_; }
    bool get_isLooping() const { return wrapMode_ == WrapMode::Loop; }

    // Sorted by time.
    const std::vector<AnimationEvent>& get_events() const { return events_; }
    // Replaces all events; each time must lie within [0, length] (throws otherwise).
    void set_events(std::vector<AnimationEvent> events);
    void AddEvent(const AnimationEvent& event);

private:
    void CheckTime(const AnimationEvent& event) const;

    double length_;
    double frameRate_;
    WrapMode wrapMode_;
    std::vector<AnimationEvent> events_;
};

} // namespace qel::engine
