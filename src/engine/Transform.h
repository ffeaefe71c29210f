// Position, rotation and scale of a scene object relative to its parent, and the object's place
// in the hierarchy (parent, ordered children, sibling index). World values are worked out from
// the parent chain when asked. Every scene object has exactly one; it lives and dies with it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace qel::engine {

class Scene;

class Transform : public Component {
    QEL_CLASS(Transform, (Component),
              (localPosition, localRotation, localScale, get_parent, SetParent, get_childCount, GetChild,
               GetSiblingIndex, SetSiblingIndex, SetAsFirstSibling, SetAsLastSibling, Find, get_position,
               set_position, get_rotation, set_rotation, get_lossyScale, get_localEulerAngles,
               set_localEulerAngles, get_eulerAngles, set_eulerAngles, TransformPoint, InverseTransformPoint),
              (), ())

    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Transform* get_parent() const;
    // Moves the object under parent (none: to the root of its scene) as the last child. With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int get_childCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by a path of names separated by "/" ("Panel/Title"), null when none.
    Transform* Find(std::string_view path) const;

    Vector3 get_position() const;
    void set_position(const Vector3& world);
    Quaternion get_rotation() const;
    void set_rotation(const Quaternion& world);
    Vector3 get_lossyScale() const;
    Vector3 get_localEulerAngles() const;
    void set_localEulerAngles(const Vector3& degrees);
    Vector3 get_eulerAngles() const;
    void set_eulerAngles(const Vector3& degrees);
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    glm::mat4 LocalToWorldMatrix() const;

protected:
    // The offset from the parent's origin that places this object; a rect transform works it
    // out from its anchors.
    virtual Vector3 EffectiveLocalPosition() const { return localPosition; }
    virtual void SetEffectiveLocalPosition(const Vector3& value) { localPosition = value; }
    glm::mat4 LocalMatrix() const;

private:
    static std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& go, GameObject* parent, Scene* scene);
};

} // namespace qel::engine
