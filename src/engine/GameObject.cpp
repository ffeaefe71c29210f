/*
 * Keeps an object's components, children and transform consistent, and passes changes on to the
 * Runtime once the object belongs to a scene. A detached object takes the short path: its own
 * fields change and nothing else is told. Changes made through Create, SetActive, AddChild and
 * Attach also advance one counter shared by all objects, which caches compare against.
 */
#include "engine/GameObject.h"

#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace qel::engine {

GameObject::GameObject(std::string name)
{
    set_name(std::move(name));
    // transform_ is still null here, so this takes the insert branch and puts the plain Transform
    // at index 0; get_transform dereferences the pointer unchecked and relies on it.
    ReplaceTransform(std::make_unique<Transform>(), Transform::TypeName);
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name)
{
    auto& runtime = Runtime::Current();
    NoteStructureChanged();
    return runtime.Place(std::make_unique<GameObject>(std::move(name)), nullptr, &runtime.Scenes().GetActiveScene());
}

namespace {
std::uint64_t structureVersion = 0;
}

std::uint64_t GameObject::StructureVersion()
{
    return structureVersion;
}

void GameObject::NoteStructureChanged()
{
    ++structureVersion;
}

void GameObject::SetActive(bool value)
{
    // Setting the same value returns before the counter moves, so caches of the hierarchy stay
    // valid.
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    NoteStructureChanged();
    if (scene_)
        Runtime::Current().OnActiveChanged(*this);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child)
{
    NoteStructureChanged();
    if (scene_)
        return Runtime::Current().Place(std::move(child), this, nullptr);
    if (child->parent_ || child->scene_)
        throw std::logic_error("'" + child->GetPath() + "' already has a place");
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

std::string GameObject::GetPath() const
{
    // Put together from the root down: prepending would copy the path once per level.
    std::vector<const GameObject*> chain;
    // Counts one separator per name, one more than needed: "Canvas/Panel" reserves 7 + 6 = 13 for
    // 12 characters.
    std::size_t length = 0;
    for (const GameObject* p = this; p; p = p->parent_) {
        chain.push_back(p);
        length += p->get_name().size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            path += '/';
        path += (*it)->get_name();
    }
    return path;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks, std::string_view typeName)
{
    // Moving the unique_ptr below leaves the component at its address, so this reference stays
    // valid. The back pointer and hooks are set before OnAttached, which may need them.
    Component& added = *component;
    added.gameObject_ = this;
    added.hooks_ = hooks;
    added.typeName_ = typeName;
    components_.push_back(std::move(component));
    NoteStructureChanged();
    if (scene_)
        Runtime::Current().OnAttached(added);
    return added;
}

Transform& GameObject::ReplaceTransform(std::unique_ptr<Transform> transform, std::string_view typeName)
{
    transform->gameObject_ = this;
    transform->typeName_ = typeName;
    if (transform_) {
        // Compares the exact dynamic type, so only a plain Transform can be replaced: a first
        // RectTransform takes over, a second one throws.
        if (typeid(*transform_) != typeid(Transform))
            throw std::logic_error("'" + GetPath() + "' already has a " + std::string(transform_->GetTypeName()));
        transform->localPosition = transform_->localPosition;
        transform->localRotation = transform_->localRotation;
        transform->localScale = transform_->localScale;
        // This assignment destroys the old Transform, so its local values are copied first;
        // references to it obtained earlier are invalid from here on.
        components_.front() = std::move(transform);
    } else {
        components_.insert(components_.begin(), std::move(transform));
    }
    transform_ = static_cast<Transform*>(components_.front().get());
    return *transform_;
}

} // namespace qel::engine
