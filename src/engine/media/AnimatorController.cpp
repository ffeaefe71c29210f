/*
 * Reads an animator controller from JSON and answers lookups on the result. Clips are read first
 * into a map by name, then the layers, whose states resolve their clip names through that map.
 * States naming the same clip therefore share one clip object, and a change to its events shows in
 * all of them. Reading also establishes what Animator relies on when it indexes without checks: a
 * layer has at least one state and its default index is valid.
 */
#include "engine/media/AnimatorController.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/media/MediaDocument.h"

namespace qel::engine {

int AnimatorControllerLayer::Find(std::string_view stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

// Takes the layers as they are. Code that builds them itself must give each at least one state and
// a defaultState within range, as ReadLayer does.
AnimatorController::AnimatorController(std::string name, std::vector<AnimatorControllerLayer> layers)
    : Asset(std::move(name)), layers_(std::move(layers))
{
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::get_animationClips() const
{
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Clips are compared by pointer in a linear search, which keeps the order of first use. A clip
    // in the document that no state plays is not listed.
    for (const auto& layer : layers_)
        for (const auto& state : layer.states)
            if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end())
                clips.push_back(state.motion);
    return clips;
}

namespace {

using ClipsByName = std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>;

ClipsByName ReadClips(const MediaDocument& doc)
{
    ClipsByName clips;
    const Json& values = doc.Array(doc.Root(), "clips", "");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string where = MediaDocument::Index("clips", i);
        std::string name = doc.Text(doc.Object(values[i], where), "name", where);
        // States refer to clips by name, so a repeated name would be ambiguous and is refused.
        if (clips.count(name))
            doc.Fail(MediaDocument::Path(where, "name"), fmt::format("a second clip called \"{}\"", name));
        clips[name] = AnimationClip::Read(doc, values[i], where, name);
    }
    return clips;
}

AnimatorState ReadState(const MediaDocument& doc, const Json& value, const std::string& where, const ClipsByName& clips)
{
    const Json& object = doc.Object(value, where);
    doc.OnlyKeys(object, {"name", "clip", "speed"}, where);
    AnimatorState state;
    state.name = doc.Text(object, "name", where);
    state.speed = static_cast<float>(doc.Number(object, "speed", where, 1));
    const std::string clip = doc.Text(object, "clip", where, "");
    // A missing or empty "clip" leaves motion null, which makes an empty state.
    if (!clip.empty()) {
        auto it = clips.find(clip);
        if (it == clips.end())
            doc.Fail(MediaDocument::Path(where, "clip"), fmt::format("no clip called \"{}\" in \"clips\"", clip));
        state.motion = it->second;
    }
    return state;
}

AnimatorControllerLayer ReadLayer(const MediaDocument& doc, const Json& value, const std::string& where, const ClipsByName& clips)
{
    const Json& object = doc.Object(value, where);
    doc.OnlyKeys(object, {"name", "defaultState", "states"}, where);
    AnimatorControllerLayer layer;
    layer.name = doc.Text(object, "name", where);
    const std::string statesAt = MediaDocument::Path(where, "states");
    const Json& states = doc.Array(object, "states", where);
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimatorState state = ReadState(doc, states[i], MediaDocument::Index(statesAt, i), clips);
        // Looks among the states read so far, before this one is added, so the second of two equal
        // names is the one reported.
        if (layer.Find(state.name) >= 0)
            doc.Fail(MediaDocument::Index(statesAt, i), fmt::format("a second state called \"{}\"", state.name));
        layer.states.push_back(std::move(state));
    }
    // Has to come before the default state is read, because the fallback there calls front(),
    // which needs a non-empty vector.
    if (layer.states.empty())
        doc.Fail(statesAt, "a layer needs at least one state");
    const std::string defaultState = doc.Text(object, "defaultState", where, layer.states.front().name);
    // Turns the name into an index: with states Idle and Run, "Run" gives 1, and leaving the key
    // out gives 0 for Idle.
    layer.defaultState = layer.Find(defaultState);
    if (layer.defaultState < 0)
        doc.Fail(MediaDocument::Path(where, "defaultState"), fmt::format("no state called \"{}\"", defaultState));
    return layer;
}

} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string name, std::string_view text)
{
    MediaDocument doc(name, text);
    doc.OnlyKeys(doc.Root(), {"clips", "layers"}, "");
    // Must precede the layers, which look their clips up here. The map goes away on return, and a
    // clip that no state took is freed with it.
    const ClipsByName clips = ReadClips(doc);
    std::vector<AnimatorControllerLayer> layers;
    const Json& values = doc.Array(doc.Root(), "layers", "");
    for (std::size_t i = 0; i < values.size(); ++i)
        layers.push_back(ReadLayer(doc, values[i], MediaDocument::Index("layers", i), clips));
    if (layers.empty())
        doc.Fail("layers", "a controller needs at least one layer");
    // The name moves only now, after the document was made with a copy of it. Unlike a clip's
    // document, this one has no "name" key to override it.
    return std::make_shared<AnimatorController>(std::move(name), std::move(layers));
}

} // namespace qel::engine
