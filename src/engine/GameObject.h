// A scene object: a name, its own active flag, its components (the first is always its
// Transform) and its children. A scene owns its root objects and every object owns its children;
// a tree that belongs to no scene (a template's content) never runs hooks. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace qel::engine {

class Scene;
class Transform;

class GameObject final : public Object {
    QEL_CLASS(GameObject, (Object), (tag, CompareTag, get_activeSelf, get_activeInHierarchy, SetActive, get_transform, GetPath), (), ())

    // A detached object (in no scene) with a plain Transform.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // A new root object in the active scene, active, running its hooks from now on.
    static GameObject& Create(std::string name = "GameObject");

    std::string_view GetTypeName() const override { return TypeName; }

    // A label content looks objects up by ("MainCamera" marks the main camera).
    std::string tag = "Untagged";
    bool CompareTag(std::string_view value) const { return tag == value; }

    bool get_activeSelf() const { return activeSelf_; }
    bool get_activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    Transform& get_transform() const { return *transform_; }
    // The scene it belongs to, none for a detached tree.
    Scene* get_scene() const { return scene_; }
    // Makes a detached tree the last child of this object; in a scene its hooks run at once.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    // Names from the root down, separated by "/".
    std::string GetPath() const;

    // Adds a component; on an object active in the hierarchy its Awake and OnEnable run before
    // this returns. Adding a RectTransform replaces the plain Transform.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    // The first component of type T (or derived from it), null when there is none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first from this object, skipping inactive objects unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Changes whenever an object is activated, deactivated, moved to another parent or to another
    // place among its siblings, and whenever a component calls NoteStructureChanged (the UI's
    // graphics, canvases and ray casters as they are enabled, disabled or destroyed): what
    // caches of the hierarchy compare against.
    static std::uint64_t StructureVersion();
    static void NoteStructureChanged();

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* Parent() const { return parent_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneManager;

    Component& Attach(std::unique_ptr<Component> component, std::uint8_t hooks, std::string_view typeName);
    Transform& ReplaceTransform(std::unique_ptr<Transform> transform, std::string_view typeName);

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    if constexpr (std::is_base_of_v<Transform, T>)
        ReplaceTransform(std::move(component), T::TypeName);
    else
        Attach(std::move(component), Component::HooksOf<T>(), T::TypeName);
    return added;
}

template <class T>
T* GameObject::GetComponent() const
{
    for (auto& c : components_)
        if (auto* found = dynamic_cast<T*>(c.get()))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_ && scene_)
        return nullptr;
    if (auto* found = GetComponent<T>())
        return found;
    for (auto& child : children_)
        if (auto* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_ && scene_)
        return found;
    for (T* t : GetComponents<T>())
        found.push_back(t);
    for (auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive))
            found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* go = this; go; go = go->parent_)
        if (auto* found = go->GetComponent<T>())
            return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return gameObject_->GetComponent<T>();
}

} // namespace qel::engine
