#include "bindings/CloneUnder.h"

#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"

namespace qel {

engine::GameObject& CloneUnder(const engine::Template& original, engine::Transform& parent, bool keepWorld)
{
    std::unique_ptr<engine::GameObject> tree = engine::CloneTree(original.Root(), engine::TypeRegistry::Default());
    const bool active = tree->get_activeSelf();
    const engine::Transform& placed = tree->get_transform();
    const engine::Vector3 position = placed.localPosition;
    const engine::Quaternion rotation = placed.localRotation;
    const engine::Vector3 scale = placed.localScale;
    tree->SetActive(false);
    engine::GameObject& copy = parent.get_gameObject().AddChild(std::move(tree));
    engine::Transform& transform = copy.get_transform();
    if (keepWorld) {
        transform.set_position(position);
        transform.set_rotation(rotation);
        const engine::Vector3 parentScale = parent.get_lossyScale();
        transform.localScale = engine::Vector3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                               parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                               parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    }
    copy.SetActive(active);
    return copy;
}

} // namespace qel
