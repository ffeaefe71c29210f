// Position, rotation and scale of a scene object relative to its parent, and the object's place
// in the hierarchy (parent, ordered children, sibling index). The world matrix is cached: each
// query compares the fields with those the cache was built from, up the parent chain, and
// rebuilds only what changed (a changed parent rebuilds its subtree as it is reached). Every
// scene object has exactly one; it lives and dies with it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Space.h"

namespace qel::engine {

class Scene;

class Transform : public Component {
    QEL_CLASS(Transform, (Component),
              (localPosition, localRotation, localScale, get_parent, SetParent, get_childCount, GetChild,
               GetSiblingIndex, SetSiblingIndex, SetAsFirstSibling, SetAsLastSibling, Find, GetLocalPosition,
               SetLocalPosition, get_position,
               set_position, get_rotation, set_rotation, get_lossyScale, get_localEulerAngles,
               set_localEulerAngles, get_eulerAngles, set_eulerAngles, TransformPoint, InverseTransformPoint,
               TransformDirection, InverseTransformDirection, get_forward, get_right, get_up,
               (void(const Vector3&))Translate, (void(const Vector3&, Space))Translate,
               (void(const Vector3&))Rotate, (void(const Vector3&, Space))Rotate,
               (void(const Vector3&, float))Rotate, (void(const Vector3&, float, Space))Rotate, RotateAround,
               (void(const Transform&))LookAt, (void(const Transform&, const Vector3&))LookAt,
               (void(const Vector3&))LookAt, (void(const Vector3&, const Vector3&))LookAt),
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

    // The offset from the parent that places the object: localPosition, or what a rect
    // transform's anchors make of its anchored position (setting it moves the anchored position).
    Vector3 GetLocalPosition() const { return EffectiveLocalPosition(); }
    void SetLocalPosition(const Vector3& value) { SetEffectiveLocalPosition(value); }
    Vector3 get_position() const;
    void set_position(const Vector3& world);
    Quaternion get_rotation() const;
    void set_rotation(const Quaternion& world);
    Vector3 get_lossyScale() const;
    // Euler angles are degrees applied z first, then x, then y (y turns about the parent's up),
    // each read back in [0, 360); x reads back in [0, 90] or [270, 360).
    Vector3 get_localEulerAngles() const;
    void set_localEulerAngles(const Vector3& degrees);
    Vector3 get_eulerAngles() const;
    void set_eulerAngles(const Vector3& degrees);
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions turn with the rotation only; scale and position play no part.
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    // The object's +z, +x and +y in the world.
    Vector3 get_forward() const;
    Vector3 get_right() const;
    Vector3 get_up() const;

    // Moves by offset, read along the object's own axes (Self, the default) or the world's.
    void Translate(const Vector3& offset) { Translate(offset, Space::Self); }
    void Translate(const Vector3& offset, Space relativeTo);
    // Turns by Euler angles in degrees (z, then x, then y), about the object's own axes (Self, the
    // default) or the world's.
    void Rotate(const Vector3& degrees) { Rotate(degrees, Space::Self); }
    void Rotate(const Vector3& degrees, Space relativeTo);
    // Turns by degrees about axis (any length but zero), read in the object's own axes or the world's.
    void Rotate(const Vector3& axis, float degrees) { Rotate(axis, degrees, Space::Self); }
    void Rotate(const Vector3& axis, float degrees, Space relativeTo);
    // Turns about the world axis through the world point: position and rotation both change.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Points +z at the target, +y as near worldUp (default world up) as that allows. A target at
    // the object's own position changes nothing; looking straight along worldUp tips the object
    // over, its up pointing where its forward was.
    void LookAt(const Transform& target) { LookAt(target.get_position(), Vector3(0, 1, 0)); }
    void LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.get_position(), worldUp); }
    void LookAt(const Vector3& worldPoint) { LookAt(worldPoint, Vector3(0, 1, 0)); }
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp);
    const glm::mat4& LocalToWorldMatrix() const;
    const glm::mat4& WorldToLocalMatrix() const;

    // While one lives, each transform is compared with its fields at most once: for a pass over
    // many objects (a ray cast) during which no transform changes. Scopes nest.
    class CheckOnce {
    public:
        CheckOnce();
        ~CheckOnce();
        CheckOnce(const CheckOnce&) = delete;
        CheckOnce& operator=(const CheckOnce&) = delete;
    };
    // Changes whenever the cached world placement (or a rect transform's rect) is rebuilt.
    std::uint64_t PlacementVersion() const;

protected:
    // The offset from the parent's origin that places this object; a rect transform works it
    // out from its anchors.
    virtual Vector3 EffectiveLocalPosition() const { return localPosition; }
    virtual void SetEffectiveLocalPosition(const Vector3& value) { localPosition = value; }

    // Whether a field the placement depends on differs from when the cache was last checked;
    // records the fields. A subclass adds its own fields.
    virtual bool FieldsChanged() const;
    // The local offset for a rebuild, the parent's cache being fresh; a rect transform works out
    // its rect here.
    virtual Vector3 RebuildLocalPosition() const { return localPosition; }
    // Brings the cache up to date for the current check and returns its version.
    std::uint64_t Refresh() const;

    // Records now in seen; true when it differs bit for bit (a NaN is then not a change every
    // time). For types without padding: floats and vectors of them.
    template <class T>
    static bool Remember(T& seen, const T& now)
    {
        if (std::memcmp(&seen, &now, sizeof(T)) == 0)
            return false;
        seen = now;
        return true;
    }

private:
    static std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& go, GameObject* parent, Scene* scene);
    void RefreshChain(std::uint64_t check) const;
    void RefreshOne(std::uint64_t check) const;
    // The parent, from the cache while the hierarchy has not changed since it was read.
    const Transform* CachedParent() const;

    struct Cache {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
        const Transform* parent = nullptr; // the one the world matrix was built under
        const Transform* parentRead = nullptr;
        std::uint64_t structure = ~std::uint64_t{0}; // GameObject::StructureVersion when parentRead was read
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0; // 0 until first built
        std::uint64_t checked = 0; // the check it was last compared in
        glm::mat4 world{1};
        Quaternion worldRotation{1, 0, 0, 0};
        Vector3 lossyScale{1};
        glm::mat4 inverse{1};
        bool inverseValid = false;
    };
    mutable Cache cache_;
};

} // namespace qel::engine
