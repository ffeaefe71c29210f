#include "engine/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace qel::engine {
using Siblings = std::vector<std::unique_ptr<GameObject>>;

namespace {

Siblings::iterator Locate(Siblings& list, const GameObject& go)
{
    return std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
}

} // namespace

Siblings& Transform::SiblingsOf(GameObject& go, GameObject* parent, Scene* scene)
{
    if (parent)
        return parent->children_;
    if (!scene)
        throw std::logic_error("'" + go.GetPath() + "' is a detached root and has no siblings");
    return scene->roots_;
}

Transform* Transform::get_parent() const
{
    auto* parent = get_gameObject().Parent();
    return parent ? &parent->get_transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    GameObject& go = get_gameObject();
    GameObject* newParent = parent ? &parent->get_gameObject() : nullptr;
    for (auto* p = newParent; p; p = p->parent_)
        if (p == &go)
            throw std::logic_error("cannot make '" + go.GetPath() + "' a child of its own descendant");

    Scene* scene = newParent ? newParent->scene_ : go.scene_;
    if (go.scene_ != scene)
        throw std::logic_error("cannot move '" + go.GetPath() + "' between scenes or out of a template");

    Vector3 worldPos = get_position();
    Quaternion worldRot = get_rotation();
    Vector3 worldScale = get_lossyScale();

    Siblings& from = SiblingsOf(go, go.parent_, go.scene_);
    auto it = Locate(from, go);
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    go.parent_ = newParent;
    SiblingsOf(go, newParent, scene).push_back(std::move(self));

    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        Vector3 parentScale = parent ? parent->get_lossyScale() : Vector3(1);
        localScale = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-12f)) * glm::sign(parentScale);
    }
    if (go.scene_)
        Runtime::Current().OnActiveChanged(go);
}

int Transform::get_childCount() const
{
    return static_cast<int>(get_gameObject().Children().size());
}

Transform& Transform::GetChild(int index) const
{
    auto& children = get_gameObject().Children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw std::out_of_range("child index " + std::to_string(index) + " out of range on '" +
                                get_gameObject().GetPath() + "'");
    return children[static_cast<std::size_t>(index)]->get_transform();
}

int Transform::GetSiblingIndex() const
{
    GameObject& go = get_gameObject();
    if (!go.parent_ && !go.scene_)
        return 0;
    auto& list = SiblingsOf(go, go.parent_, go.scene_);
    return static_cast<int>(Locate(list, go) - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    GameObject& go = get_gameObject();
    auto& list = SiblingsOf(go, go.parent_, go.scene_);
    auto it = Locate(list, go);
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    auto at = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, std::move(self));
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<int>(SiblingsOf(get_gameObject(), get_gameObject().parent_, get_gameObject().scene_).size()));
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (auto& child : at->get_gameObject().Children())
            if (child->get_name() == name) {
                next = &child->get_transform();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

glm::mat4 Transform::LocalMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1), EffectiveLocalPosition());
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const
{
    Transform* parent = get_parent();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::get_position() const
{
    Transform* parent = get_parent();
    return parent ? parent->TransformPoint(EffectiveLocalPosition()) : EffectiveLocalPosition();
}

void Transform::set_position(const Vector3& world)
{
    Transform* parent = get_parent();
    SetEffectiveLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::get_rotation() const
{
    Transform* parent = get_parent();
    return parent ? parent->get_rotation() * localRotation : localRotation;
}

void Transform::set_rotation(const Quaternion& world)
{
    Transform* parent = get_parent();
    localRotation = parent ? glm::inverse(parent->get_rotation()) * world : world;
}

Vector3 Transform::get_lossyScale() const
{
    Transform* parent = get_parent();
    return parent ? parent->get_lossyScale() * localScale : localScale;
}

Vector3 Transform::get_localEulerAngles() const
{
    return glm::degrees(glm::eulerAngles(localRotation));
}

void Transform::set_localEulerAngles(const Vector3& degrees)
{
    localRotation = Quaternion(glm::radians(degrees));
}

Vector3 Transform::get_eulerAngles() const
{
    return glm::degrees(glm::eulerAngles(get_rotation()));
}

void Transform::set_eulerAngles(const Vector3& degrees)
{
    set_rotation(Quaternion(glm::radians(degrees)));
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    return Vector3(LocalToWorldMatrix() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    return Vector3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1));
}

} // namespace qel::engine
