/*
 * Turns a JSON document into a timeline, working down from the root to tracks and then clips. Each
 * level rejects unknown keys and passes its own path along, so an error can point at the exact
 * value. The clip type registry builds each clip's asset from its fields, using one context that
 * can load assets but refuses scene objects. The finished tracks are moved into the timeline,
 * which works out its duration from them if none was given.
 */
#include "engine/media/TimelineAsset.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/media/MediaDocument.h"

namespace qel::engine {
namespace {

// Clip fields may name assets but never scene objects: a timeline is shared between scenes.
class ClipFieldContext final : public FieldContext {
public:
    // The resolver is borrowed, not owned, and may be null; then the first field that names an
    // asset fails.
    explicit ClipFieldContext(AssetResolver* resolver) : resolver_(resolver) {}

    GameObject& FindObject(std::string_view) override { throw FieldValueError("a timeline clip cannot refer to scene objects"); }
    Component& FindComponent(GameObject&, std::string_view) override
    {
        throw FieldValueError("a timeline clip cannot refer to scene objects");
    }
    std::shared_ptr<Asset> LoadAsset(std::string_view location, std::string_view typeName) override
    {
        if (!resolver_)
            throw FieldValueError(fmt::format("asset \"{}\" cannot be loaded here (no asset resolver)", location));
        std::shared_ptr<Asset> asset = resolver_->Load(location, typeName);
        // A null result becomes an error here, so a field never silently ends up without the asset
        // it names.
        if (!asset)
            throw FieldValueError(fmt::format("no asset at \"{}\"", location));
        return asset;
    }

private:
    AssetResolver* resolver_;
};

TimelineClip ReadClip(const MediaDocument& doc, const Json& value, const std::string& where, const ClipTypeRegistry& clipTypes,
                      FieldContext& context)
{
    const Json& object = doc.Object(value, where);
    doc.OnlyKeys(object, {"type", "name", "start", "duration", "fields"}, where);
    TimelineClip clip;
    const std::string type = doc.Text(object, "type", where);
    // A clip without a name is shown under its type.
    clip.displayName = doc.Text(object, "name", where, type);
    clip.start = doc.Number(object, "start", where);
    clip.duration = doc.Number(object, "duration", where);
    if (clip.start < 0)
        doc.Fail(MediaDocument::Path(where, "start"), "must not be negative");
    // Zero is refused as well: a span [start, start + 0) would contain no time at all. A start of
    // 0 is fine.
    if (clip.duration <= 0)
        doc.Fail(MediaDocument::Path(where, "duration"), "must be positive");
    // Static, so the reference below stays valid when the clip has no fields and every such clip
    // can share it.
    static const Json noFields = Json::object();
    auto fields = object.find("fields");
    const Json& fieldValues = fields == object.end() ? noFields : doc.Object(*fields, MediaDocument::Path(where, "fields"));
    try {
        clip.asset = clipTypes.Make(type, fieldValues, context);
    } catch (const FieldValueError& e) {
        // Field errors know nothing of the document, so the path is added here. Without a "fields"
        // key the error is put on "type", the key that is there to point at.
        doc.Fail(MediaDocument::Path(where, fields == object.end() ? "type" : "fields"), e.what());
    }
    return clip;
}

TimelineTrack ReadTrack(const MediaDocument& doc, const Json& value, const std::string& where, const ClipTypeRegistry& clipTypes,
                        FieldContext& context)
{
    const Json& object = doc.Object(value, where);
    doc.OnlyKeys(object, {"name", "muted", "clips"}, where);
    TimelineTrack track;
    track.name = doc.Text(object, "name", where, "");
    track.muted = doc.Flag(object, "muted", where, false);
    const std::string clipsAt = MediaDocument::Path(where, "clips");
    const Json& clips = doc.Array(object, "clips", where);
    for (std::size_t i = 0; i < clips.size(); ++i)
        track.clips.push_back(ReadClip(doc, clips[i], MediaDocument::Index(clipsAt, i), clipTypes, context));
    return track;
}

double LastClipEnd(const std::vector<TimelineTrack>& tracks)
{
    // Clips need not be in time order, so all ends are compared: spans 0 + 4 and 1 + 2 give 4, not
    // 3. Muted tracks count too, and a timeline without clips lasts 0.
    double end = 0;
    for (const TimelineTrack& track : tracks)
        for (const TimelineClip& clip : track.clips)
            end = std::max(end, clip.End());
    return end;
}

} // namespace

// duration_ is worked out from the member tracks_, since the parameter has been moved from by
// then. This relies on tracks_ being declared before duration_ in the class.
TimelineAsset::TimelineAsset(std::string name, std::vector<TimelineTrack> tracks, double duration)
    : Asset(std::move(name)), tracks_(std::move(tracks)), duration_(duration < 0 ? LastClipEnd(tracks_) : duration)
{
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(std::string name, std::string_view text, const ClipTypeRegistry& clipTypes,
                                                       AssetResolver* resolver)
{
    MediaDocument doc(name, text);
    const Json& root = doc.Root();
    doc.OnlyKeys(root, {"duration", "tracks"}, "");
    const double duration = doc.Number(root, "duration", "", -1);
    // The default -1 stands for a missing duration, so a negative number written in the document
    // has to be told apart by the presence of the key.
    if (root.contains("duration") && duration < 0)
        doc.Fail("duration", "must not be negative");
    ClipFieldContext context(resolver);
    std::vector<TimelineTrack> tracks;
    const Json& trackValues = doc.Array(root, "tracks", "");
    for (std::size_t i = 0; i < trackValues.size(); ++i)
        tracks.push_back(ReadTrack(doc, trackValues[i], MediaDocument::Index("tracks", i), clipTypes, context));
    return std::make_shared<TimelineAsset>(std::move(name), std::move(tracks), duration);
}

} // namespace qel::engine
