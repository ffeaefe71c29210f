/*
 * Keeps a flat list of the canvas's graphics and tests one world point against it. Refresh takes a
 * snapshot of the canvas state, sorting orders, placements and hit settings, and gives out a new
 * version when any of them differs from the last one. Cast reads that snapshot, so it must follow
 * a Refresh for the wanted screen point; Raycast does both. The list is rebuilt when the structure
 * version moves or a listed graphic turns out to be destroyed.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace qel::engine {
namespace {

std::vector<GraphicRaycaster*>& EnabledList()
{
    static std::vector<GraphicRaycaster*> casters;
    return casters;
}

// Shared by all ray casters, which keeps their versions distinct. It is incremented before use, so
// the first version is 1 and 0 can mean that none was given yet.
std::uint64_t lastVersion = 0;
constexpr std::size_t prefetchAhead = 8;

} // namespace

const std::vector<GraphicRaycaster*>& GraphicRaycaster::Enabled()
{
    return EnabledList();
}

void GraphicRaycaster::OnEnable()
{
    EnabledList().push_back(this);
    GameObject::NoteStructureChanged();
}

void GraphicRaycaster::OnDisable()
{
    std::erase(EnabledList(), this);
    GameObject::NoteStructureChanged();
    // Makes the next Refresh list again, whatever the structure version says by then.
    listed_ = false;
}

void GraphicRaycaster::List()
{
    levels_.clear();
    entries_.clear();
    // Level 0 is the ray caster's own canvas; Collect starts there and adds nested canvases behind
    // it.
    levels_.push_back({GetComponent<Canvas>(), -1, 0});
    int depth = 0;
    Collect(get_gameObject(), 0, depth);
    listedAt_ = GameObject::StructureVersion();
    listed_ = true;
}

// Walks depth first, parent before children and siblings in order. The depth counter is passed by
// reference and runs on across nested canvases, so a graphic visited later has the larger depth.
void GraphicRaycaster::Collect(const GameObject& go, int level, int& depth)
{
    if (!go.get_activeInHierarchy())
        return;
    if (&go != &get_gameObject()) {
        if (auto* nested = go.GetComponent<Canvas>()) {
            // Leaves out the whole subtree, which the other ray caster lists. If that one is
            // disabled, the graphics stay in this list under a level of their own.
            if (auto* own = go.GetComponent<GraphicRaycaster>(); own && own->get_isActiveAndEnabled())
                return;
            // Added after its parent level, an order RefreshLevels relies on to resolve
            // inheritance in one pass.
            levels_.push_back({nested, level, 0});
            level = static_cast<int>(levels_.size()) - 1;
        }
    }
    for (Graphic* graphic : go.GetComponents<Graphic>())
        entries_.push_back({graphic, graphic, &graphic->get_rectTransform(), level, depth++, 0, {}});
    for (auto& child : go.Children())
        Collect(*child, level, depth);
}

GraphicRaycaster::CanvasState GraphicRaycaster::StateFor(Vector2 screen)
{
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->get_isActiveAndEnabled())
        return {};
    Canvas& root = canvas->get_rootCanvas();
    // Placed before the check: placing writes the root's fields.
    root.UpdatePlacement();
    Camera* camera = root.EventCamera();
    // Without an event camera the depth is infinite, which compares greater than that of any
    // camera with a finite depth.
    return {true, camera ? camera->depth : std::numeric_limits<float>::infinity(), screen, root.PlanePoint(screen)};
}

bool GraphicRaycaster::RefreshLevels()
{
    bool changed = false;
    for (Level& level : levels_) {
        Canvas* canvas = level.canvas.Get();
        int order = 0;
        if (level.parent < 0)
            order = canvas ? canvas->sortingOrder : 0;
        else
            order = canvas && canvas->overrideSorting ? canvas->sortingOrder
                                                      : levels_[static_cast<std::size_t>(level.parent)].sortingOrder;
        // A level whose canvas is gone counts as a change on every call until the list is rebuilt.
        changed |= !canvas || order != level.sortingOrder;
        level.sortingOrder = order;
    }
    return changed;
}

std::uint64_t GraphicRaycaster::Refresh(Vector2 screen)
{
    const CanvasState state = StateFor(screen);
    bool changed = !(state == seen_);
    seen_ = state;
    if (!listed_ || listedAt_ != GameObject::StructureVersion()) {
        List();
        changed = true;
    }
    changed |= RefreshLevels();
    Transform::CheckOnce once;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The entries point all over the heap; asking for the ones ahead early hides the wait.
        if (i + prefetchAhead < entries_.size()) {
            // Works in two stages: the reference's slot and the rect are requested eight entries
            // ahead, the graphic itself four ahead.
            __builtin_prefetch(entries_[i + prefetchAhead].graphic.RawSlot().get());
            __builtin_prefetch(entries_[i + prefetchAhead].rect);
            __builtin_prefetch(entries_[i + prefetchAhead / 2].graphicAddress);
        }
        Entry& entry = entries_[i];
        const Graphic* graphic = entry.graphic.Get();
        // The null entry stays in the list for now, so Cast has to check for it too; the next
        // Refresh builds a new list.
        if (!graphic) {
            // Destroyed: the list no longer matches the hierarchy.
            listed_ = false;
            changed = true;
            continue;
        }
        const Graphic::HitSettings settings = graphic->GetHitSettings();
        const std::uint64_t placement = entry.rect->PlacementVersion();
        // A freshly listed entry gets its real placement and settings here, which Cast depends on.
        if (placement != entry.placement || !(settings == entry.settings)) {
            entry.placement = placement;
            entry.settings = settings;
            changed = true;
        }
    }
    if (changed || version_ == 0)
        version_ = ++lastVersion;
    return version_;
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results)
{
    Refresh(screen);
    Cast(results);
}

void GraphicRaycaster::Cast(std::vector<RaycastResult>& results) const
{
    if (!seen_.live || !seen_.point)
        return;
    Transform::CheckOnce once;
    for (const Entry& entry : entries_) {
        Graphic* graphic = entry.graphic.Get();
        // The cheap tests on stored settings come first, so the point is transformed only for live
        // targets.
        if (!graphic || !entry.settings.live || !entry.settings.target || !graphic->HitsWorldPoint(*seen_.point, *entry.rect))
            continue;
        RaycastResult hit;
        hit.gameObject = &graphic->get_gameObject();
        hit.graphic = graphic;
        hit.screenPosition = seen_.screen;
        hit.worldPosition = entry.rect->get_position();
        hit.cameraDepth = seen_.cameraDepth;
        hit.sortingOrder = levels_[static_cast<std::size_t>(entry.level)].sortingOrder;
        hit.depth = entry.depth;
        results.push_back(hit);
    }
}

} // namespace qel::engine
