/*
 * Builds animation clips from JSON or from code and keeps their events valid and in time order.
 * FromJson wraps the text in a document and hands its root to Read, which also serves clips nested
 * in an animator controller. Read checks the values itself, so that a bad one is reported with its
 * place in the document, and then goes through the same constructor and AddEvent as other callers,
 * whose own checks throw std::invalid_argument.
 */
#include "engine/media/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/media/MediaDocument.h"

namespace qel::engine {

AnimationClip::AnimationClip(std::string name, double length, double frameRate, WrapMode wrapMode)
    : Asset(std::move(name)), length_(length), frameRate_(frameRate), wrapMode_(wrapMode)
{
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // too. A length of 0 is allowed, a frame rate of 0 is not.
    if (!(length >= 0) || !(frameRate > 0))
        throw std::invalid_argument(
            fmt::format("animation clip \"{}\": length {} s at {} frames/s is not an animation", get_name(), length, frameRate));
}

void AnimationClip::CheckTime(const AnimationEvent& event) const
{
    // Both ends count as inside: a 2 s clip takes events at 0 and at 2. NaN fails here as well.
    if (!(event.time >= 0 && event.time <= length_))
        throw std::invalid_argument(fmt::format("animation clip \"{}\": event \"{}\" at {} s lies outside the clip (0 to {} s)",
                                                get_name(), event.functionName, event.time, length_));
}

void AnimationClip::set_events(std::vector<AnimationEvent> events)
{
    // All times are checked before events_ is touched, so a throw leaves the old events in place.
    for (const AnimationEvent& event : events)
        CheckTime(event);
    // The stable sort keeps events with equal times in the order given.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    events_ = std::move(events);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    CheckTime(event);
    // Relies on events_ being sorted. The new event goes after those of the same time: adding 1 to
    // times 0, 1, 1, 2 puts it at index 3.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time, [](double t, auto& e) { return t < e.time; });
    events_.insert(at, event);
}

namespace {

WrapMode ReadWrapMode(const MediaDocument& doc, const Json& object, const std::string& where)
{
    const std::string text = doc.Text(object, "wrapMode", where, "Once");
    if (auto mode = EnumFromName<WrapMode>(text))
        return *mode;
    // Fail has to throw, since there is no mode to return after it.
    doc.Fail(MediaDocument::Path(where, "wrapMode"), fmt::format("\"{}\" is not one of {}", text, EnumeratorNames<WrapMode>()));
}

AnimationEvent ReadEvent(const MediaDocument& doc, const Json& value, const std::string& where)
{
    const Json& object = doc.Object(value, where);
    doc.OnlyKeys(object, {"time", "functionName", "stringParameter", "floatParameter", "intParameter"}, where);
    AnimationEvent event;
    event.time = doc.Number(object, "time", where);
    event.functionName = doc.Text(object, "functionName", where);
    event.stringParameter = doc.Text(object, "stringParameter", where, "");
    event.floatParameter = static_cast<float>(doc.Number(object, "floatParameter", where, 0));
    event.intParameter = doc.Integer(object, "intParameter", where, 0);
    return event;
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::Read(const MediaDocument& doc, const Json& value, const std::string& where,
                                                   std::string name)
{
    const Json& object = doc.Object(value, where);
    // "name" is accepted but not read here, because the caller has already chosen the name it
    // passes in.
    doc.OnlyKeys(object, {"name", "length", "frameRate", "wrapMode", "events"}, where);
    const double length = doc.Number(object, "length", where);
    if (length < 0)
        doc.Fail(MediaDocument::Path(where, "length"), "must not be negative");
    const double frameRate = doc.Number(object, "frameRate", where, 30);
    if (frameRate <= 0)
        doc.Fail(MediaDocument::Path(where, "frameRate"), "must be positive");
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, frameRate, ReadWrapMode(doc, object, where));
    const std::string eventsAt = MediaDocument::Path(where, "events");
    const Json& events = doc.Array(object, "events", where);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = MediaDocument::Index(eventsAt, i);
        AnimationEvent event = ReadEvent(doc, events[i], at);
        // Checked ahead of AddEvent, whose exception would give the event's function name but not
        // its path in the document.
        if (event.time < 0 || event.time > length)
            doc.Fail(MediaDocument::Path(at, "time"), fmt::format("{} s lies outside the clip (0 to {} s)", event.time, length));
        clip->AddEvent(event);
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string name, std::string_view text)
{
    MediaDocument doc(name, text);
    // The document's own "name" wins; without one the clip takes the asset's name.
    std::string clipName = doc.Text(doc.Root(), "name", "", name);
    return Read(doc, doc.Root(), "", std::move(clipName));
}

} // namespace qel::engine
