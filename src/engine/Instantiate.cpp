/*
 * Copies an object tree while it is detached, then hands the finished copy to its parent or to the
 * active scene. CloneTree drives one Copy: Objects builds the tree and fills remap_, the root gets
 * its new name, and Fields then reads remap_ to redirect references. Because placing comes last,
 * an unregistered component type throws before the scene is touched.
 */
#include "engine/Instantiate.h"

#include <stdexcept>
#include <vector>

#include "engine/Runtime.h"

namespace qel::engine {

namespace {

// Builds the copy in two passes: first the objects and components, then the fields, once every
// original has its copy to be remapped to.
class Copy {
public:
    explicit Copy(const TypeRegistry& registry) : registry_(registry) {}

    // Recurses into the children. Each copy has no scene yet, so SetActive just stores the flag
    // and AddChild just links the child.
    std::unique_ptr<GameObject> Objects(const GameObject& original)
    {
        auto copy = std::make_unique<GameObject>(original.get_name());
        copy->SetActive(original.get_activeSelf());
        // The raw pointers kept here and in objects_ survive the return, since moving a unique_ptr
        // does not move the object.
        remap_[&original] = copy.get();
        objects_.push_back({&original, copy.get()});
        for (auto& component : original.Components())
            Add(*component, *copy);
        for (auto& child : original.Children())
            copy->AddChild(Objects(*child));
        return copy;
    }

    // Must wait until Objects has returned for the root: a component in the first child may refer
    // to one in the last child, which has no entry in remap_ before that.
    void Fields() const
    {
        for (auto& [original, copy] : objects_)
            CopyDescribedFields(*original, *copy, remap_);
        for (auto& [type, original, copy] : components_)
            type->CopyFields(*original, *copy, remap_);
    }

private:
    struct ComponentCopy {
        const ComponentType* type;
        const Component* original;
        Component* copy;
    };

    // The transform comes first in Components(), so it is settled before the others are added. A
    // plain one reuses the copy's own Transform; a RectTransform or any other component goes
    // through AddTo.
    void Add(const Component& original, GameObject& to)
    {
        const ComponentType* type = registry_.Find(original.GetTypeName());
        // The lookup goes by name, so the exact type is checked too, in case a derived class
        // reports its base's name.
        if (!type || !type->IsExactly(original))
            throw std::logic_error(fmt::format("cannot copy '{}': component type {} is not registered",
                                               original.get_gameObject().GetPath(), original.GetTypeName()));
        // The copy has its plain Transform already; a transform of a derived type replaces it.
        Component& copy = type->IsExactly(to.get_transform()) ? to.get_transform() : type->AddTo(to);
        copy.set_enabled(original.get_enabled());
        remap_[&original] = &copy;
        components_.push_back({type, &original, &copy});
    }

    const TypeRegistry& registry_;
    ObjectRemap remap_;
    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<ComponentCopy> components_;
};

} // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original, const TypeRegistry& registry)
{
    if (!original.IsAlive())
        throw DestroyedObjectError("cannot copy '" + original.get_name() + "': it has been destroyed");
    Copy copy(registry);
    auto root = copy.Objects(original);
    // Named first, so that fields recording where their targets are see the copy's paths.
    root->set_name(original.get_name() + "(Clone)");
    copy.Fields();
    return root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent)
{
    auto copy = CloneTree(original, TypeRegistry::Default());
    // AddChild advances the structure counter itself, while the root case below calls Place
    // directly and has to do so first. Under a detached parent the copy stays detached and no
    // hooks run.
    if (parent)
        return parent->get_gameObject().AddChild(std::move(copy));
    auto& runtime = Runtime::Current();
    GameObject::NoteStructureChanged();
    return runtime.Place(std::move(copy), nullptr, &runtime.Scenes().GetActiveScene());
}

GameObject& Instantiate(const Template& original, Transform* parent)
{
    return Instantiate(original.Root(), parent);
}

} // namespace qel::engine
