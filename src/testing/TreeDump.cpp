/*
 * Walks the loaded scenes from their roots down and builds nested JSON, one entry per object.
 * Schedule puts this off to a chosen frame through a frame system that removes itself once it has
 * run, so runtime must outlive that frame. Tree reads the current runtime, not one passed to it.
 */
#include "testing/TreeDump.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "testing/WholeFile.h"

namespace qel::testing {
namespace {

using Json = nlohmann::json;

// Corners 0 and 2 are taken as the opposite ends of the rectangle. Screen ends at (100, 50) and
// (300, 150) give 100, 50, 200, 100: position, then size.
Json RectOf(const engine::RectTransform& rect)
{
    const engine::Rect local = rect.get_rect();
    const auto corners = rect.GetWorldCorners();
    const engine::Vector2 min = engine::RectTransformUtility::WorldToScreenPoint(rect, corners[0]);
    const engine::Vector2 max = engine::RectTransformUtility::WorldToScreenPoint(rect, corners[2]);
    return {{"local", {local.x, local.y, local.width, local.height}},
            {"screen", {min.x, min.y, max.x - min.x, max.y - min.y}}};
}

Json ObjectOf(const engine::GameObject& object, int depth)
{
    Json json{{"name", object.get_name()},
              {"path", object.GetPath()},
              {"activeSelf", object.get_activeSelf()},
              {"activeInHierarchy", object.get_activeInHierarchy()}};
    // An object with a plain Transform fails the cast and gets no "rect" key.
    if (auto* rect = dynamic_cast<const engine::RectTransform*>(&object.get_transform()))
        json["rect"] = RectOf(*rect);
    if (auto* text = object.GetComponent<engine::Text>())
        json["text"] = text->text;
    Json components = Json::array();
    for (const auto& c : object.Components())
        components.push_back({{"type", c->GetTypeName()}, {"enabled", c->get_enabled()}});
    json["components"] = std::move(components);
    const engine::Transform& transform = object.get_transform();
    // Roots have depth 1, so an object at depth 256 that has children gets their number in
    // "children_cut" and no "children" key. A childless object at that depth still gets an empty
    // array.
    if (transform.get_childCount() > 0 && depth >= TreeDump::MaxDepth) {
        json["children_cut"] = transform.get_childCount();
        return json;
    }
    Json children = Json::array();
    for (int i = 0; i < transform.get_childCount(); ++i)
        children.push_back(ObjectOf(transform.GetChild(i).get_gameObject(), depth + 1));
    json["children"] = std::move(children);
    return json;
}

} // namespace

Json TreeDump::Tree()
{
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& scene : engine::Runtime::Current().Scenes().Scenes()) {
        nlohmann::json roots = nlohmann::json::array();
        for (const auto& root : scene->Roots())
            roots.push_back(ObjectOf(*root, 1));
        scenes.push_back({{"scene", scene->get_name()}, {"roots", std::move(roots)}});
    }
    return {{"frame", engine::Time::get_frameCount()}, {"scenes", std::move(scenes)}};
}

void TreeDump::Schedule(engine::Runtime& runtime, std::int64_t frame, std::filesystem::path file)
{
    // The system's id is known only after AddFrameSystem returns, when the lambda already exists;
    // the shared value lets the lambda read it later.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = runtime.AddFrameSystem(-1, [&runtime, frame, file = std::move(file), id] {
        // If the frame has already passed, the tree is written the next time the system runs.
        if (engine::Time::get_frameCount() < frame)
            return;
        // Removed before the write, so a write that fails is not tried again every frame.
        runtime.RemoveFrameSystem(*id);
        try {
            WriteWholeFile(file, Tree().dump(2) + "\n", "object tree");
            engine::Log::Info("Object tree of frame {} written to {}", frame, file.string());
        } catch (const std::exception& e) {
            // Caught here so that a failed dump does not throw out of the frame system and the run
            // goes on.
            engine::Log::Error("{}", e.what());
        }
    });
}

} // namespace qel::testing
