#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace qel::engine {
namespace {

std::vector<GraphicRaycaster*>& EnabledList()
{
    static std::vector<GraphicRaycaster*> casters;
    return casters;
}

} // namespace

const std::vector<GraphicRaycaster*>& GraphicRaycaster::Enabled()
{
    return EnabledList();
}

void GraphicRaycaster::OnEnable()
{
    EnabledList().push_back(this);
}

void GraphicRaycaster::OnDisable()
{
    std::erase(EnabledList(), this);
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results) const
{
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->get_isActiveAndEnabled())
        return;
    Camera* camera = canvas->get_rootCanvas().EventCamera();
    const float cameraDepth = camera ? camera->depth : std::numeric_limits<float>::infinity();
    int depth = 0;
    Collect(get_gameObject(), screen, cameraDepth, canvas->sortingOrder, depth, results);
}

void GraphicRaycaster::Collect(const GameObject& go, Vector2 screen, float cameraDepth, int sortingOrder, int& depth,
                               std::vector<RaycastResult>& results) const
{
    if (!go.get_activeInHierarchy())
        return;
    if (&go != &get_gameObject()) {
        if (auto* nested = go.GetComponent<Canvas>()) {
            if (auto* own = go.GetComponent<GraphicRaycaster>(); own && own->get_isActiveAndEnabled())
                return;
            if (nested->overrideSorting)
                sortingOrder = nested->sortingOrder;
        }
    }
    for (Graphic* graphic : go.GetComponents<Graphic>()) {
        const int order = depth++;
        if (!graphic->get_isActiveAndEnabled() || !graphic->raycastTarget)
            continue;
        if (!graphic->HitsScreenPoint(screen))
            continue;
        RaycastResult hit;
        hit.gameObject = &graphic->get_gameObject();
        hit.graphic = graphic;
        hit.screenPosition = screen;
        hit.worldPosition = graphic->get_transform().get_position();
        hit.cameraDepth = cameraDepth;
        hit.sortingOrder = sortingOrder;
        hit.depth = order;
        results.push_back(hit);
    }
    for (auto& child : go.Children())
        Collect(*child, screen, cameraDepth, sortingOrder, depth, results);
}

} // namespace qel::engine
