/*
 * Clones a template's tree, attaches it and places it either locally or so that its world
 * placement matches the template's. The order of steps keeps the copy inactive from before it is
 * attached until its placement is final.
 */
#include "bindings/CloneUnder.h"

#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"

namespace qel {

namespace {

// A zero divisor leaves the value as it is, so a parent flattened on one axis gives no infinity: 6
// by 2 is 3, 6 by 0 stays 6.
float Divided(float value, float by)
{
    return by != 0 ? value / by : value;
}

} // namespace

engine::GameObject& CloneUnder(const engine::Template& original, engine::Transform& parent,
                               const std::optional<Placement>& local, bool active)
{
    std::unique_ptr<engine::GameObject> tree = engine::CloneTree(original.Root(), engine::TypeRegistry::Default());
    const engine::Transform& placed = tree->get_transform();
    const engine::Vector3 position = placed.localPosition;
    const engine::Quaternion rotation = placed.localRotation;
    const engine::Vector3 scale = placed.localScale;
    // Must come before AddChild; an active tree could run its hooks under the parent before it is
    // placed.
    tree->SetActive(false);
    engine::GameObject& copy = parent.get_gameObject().AddChild(std::move(tree));
    engine::Transform& transform = copy.get_transform();
    if (local) {
        transform.localPosition = local->localPosition;
        transform.set_localEulerAngles(local->localEuler);
        transform.localScale = local->localScale;
    } else {
        transform.set_position(position);
        transform.set_rotation(rotation);
        // Dividing by the parent's world scale cancels it: a template scale of 1 under a parent
        // scale of 2 is stored as 0.5 and shows as 1.
        const engine::Vector3 parentScale = parent.get_lossyScale();
        transform.localScale = engine::Vector3(Divided(scale.x, parentScale.x), Divided(scale.y, parentScale.y),
                                               Divided(scale.z, parentScale.z));
    }
    copy.SetActive(active);
    return copy;
}

} // namespace qel
