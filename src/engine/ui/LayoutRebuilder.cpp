/*
 * Walks a subtree depth first, so that each object is sized and laid out after its children.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace qel::engine {
namespace {

void Rebuild(GameObject& go)
{
    // Only objects in a scene are skipped for being inactive; a tree outside any scene is still
    // laid out.
    if (!go.get_activeInHierarchy() && go.get_scene())
        return;
    for (auto& child : go.Children())
        Rebuild(*child);
    // The fitter runs before the group, so the group places its children in the rectangle's new
    // size.
    if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter && fitter->get_enabled())
        fitter->Refresh();
    if (auto* group = go.GetComponent<LayoutGroup>(); group && group->get_enabled())
        group->SetLayout();
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
    Rebuild(root.get_gameObject());
}

} // namespace qel::engine
