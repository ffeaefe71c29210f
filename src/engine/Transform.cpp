/*
 * Moves objects within the scene tree and works out world placement from local fields. Tree edits
 * pass the owning pointer between sibling lists and then note a structure change, which tells
 * cached parent pointers to be read again. World queries refresh the chain from the root down,
 * rebuilding a transform only when its fields, its parent or its parent's version differ from what
 * was remembered. World setters only write local fields; a later check picks the change up. The
 * version and check counters are plain shared variables, so calls must stay on one thread.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/EulerAngles.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace qel::engine {
using Siblings = std::vector<std::unique_ptr<GameObject>>;

namespace {

// The object must be in the list: the callers that move it dereference the result without
// comparing it with end.
Siblings::iterator Locate(Siblings& list, const GameObject& go)
{
    return std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
}

// Whether children of a and of b (none: the scene's root) have the same world rotation and scale
// for the same local ones.
bool TurnedAndScaledAlike(const Transform* a, const Transform* b)
{
    // No parent counts as no turn and a scale of 1. The comparison is exact, so parents that
    // differ by rounding alone are not alike.
    const auto rotation = [](const Transform* t) { return t ? t->get_rotation() : Quaternion(1, 0, 0, 0); };
    const auto scale = [](const Transform* t) { return t ? t->get_lossyScale() : Vector3(1); };
    return a == b || (rotation(a) == rotation(b) && scale(a) == scale(b));
}

} // namespace

// The list returned owns the objects in it: the parent's children, or the scene's roots when there
// is no parent.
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
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    // A cycle would make RefreshChain recurse without end.
    for (auto* p = newParent; p; p = p->parent_)
        if (p == &go)
            throw std::logic_error("cannot make '" + go.GetPath() + "' a child of its own descendant");

    // A null parent means the root level of the scene the object is already in.
    Scene* scene = newParent ? newParent->scene_ : go.scene_;
    if (go.scene_ != scene)
        throw std::logic_error("cannot move '" + go.GetPath() + "' between scenes or out of a template");

    {
        // Nothing above either parent changes in here, so each is compared with its fields once.
        CheckOnce once;
        // The old parent and the world values have to be read before the move, while the old chain
        // still applies.
        const Transform* oldParent = get_parent();
        const Vector3 worldPos = worldPositionStays ? get_position() : Vector3(0);
        const Quaternion worldRot = worldPositionStays ? get_rotation() : Quaternion(1, 0, 0, 0);
        const Vector3 worldScale = worldPositionStays ? get_lossyScale() : Vector3(1);

        Siblings& from = SiblingsOf(go, go.parent_, go.scene_);
        auto it = Locate(from, go);
        // Ownership is taken out first; erasing the entry while it still held the object would
        // destroy it.
        std::unique_ptr<GameObject> self = std::move(*it);
        from.erase(it);
        go.parent_ = newParent;
        // The object becomes the last sibling, even when the parent stays the same.
        SiblingsOf(go, newParent, scene).push_back(std::move(self));
        GameObject::NoteStructureChanged();

        if (worldPositionStays) {
            // Needed even between parents turned and scaled alike, since they may stand in
            // different places.
            set_position(worldPos);
            // Between parents turned and scaled alike the local rotation and scale already give
            // the same world ones; working them out again would only add rounding.
            if (!TurnedAndScaledAlike(oldParent, parent)) {
                set_rotation(worldRot);
                Vector3 parentScale = parent ? parent->get_lossyScale() : Vector3(1);
                // World scale 2 under parent scale -4 gives 2 / 4 * -1 = -0.5, and -4 * -0.5 is 2
                // again. The lower bound avoids a division by zero; where the parent's scale is 0,
                // sign makes the local scale 0.
                localScale = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-12f)) * glm::sign(parentScale);
            }
        }
    }
    // Comes after the CheckOnce scope has closed, so queries made from here on compare the fields
    // again, unless a caller holds a scope open.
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
    // A detached root has no sibling list, and SiblingsOf would throw for it.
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
    // The index counts in the list without the object: moving A to 1 in [A, B, C] leaves [B, C]
    // and gives [B, A, C]. A negative index means first, one too large means last.
    auto at = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, std::move(self));
    GameObject::NoteStructureChanged();
}

void Transform::SetAsLastSibling()
{
    // The size is one past the last index after removal, so the clamp puts the object at the end.
    SetSiblingIndex(static_cast<int>(SiblingsOf(get_gameObject(), get_gameObject().parent_, get_gameObject().scene_).size()));
}

// An empty path gives this transform itself. At each step the first child of that name is
// followed, with no return to a later namesake; a slash at the end has no effect.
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

namespace {

// Raised before use, so 0 is left to mean a cache that was never built.
std::uint64_t lastVersion = 0;
std::uint64_t lastCheck = 0;
int checkOnceScopes = 0;

// The check a query belongs to: the open CheckOnce scope's, else a new one per query.
std::uint64_t CurrentCheck()
{
    return checkOnceScopes > 0 ? lastCheck : ++lastCheck;
}

} // namespace

// Only the outermost scope starts a new check; inner ones join it. A field changed after its
// transform was checked goes unnoticed until the scope ends, so code inside must not read that
// transform's world values again.
Transform::CheckOnce::CheckOnce()
{
    if (checkOnceScopes++ == 0)
        ++lastCheck;
}

Transform::CheckOnce::~CheckOnce()
{
    --checkOnceScopes;
}

bool Transform::FieldsChanged() const
{
    // All three calls must run, so that no field's remembered value falls behind. That is why |=
    // is used, and why the last call stands to the left of ||.
    bool changed = Remember(cache_.position, localPosition);
    changed |= Remember(cache_.rotation, localRotation);
    return Remember(cache_.scale, localScale) || changed;
}

// A structure change anywhere makes each transform look up its parent once more. A tree edit that
// did not note the change would leave an old pointer here.
const Transform* Transform::CachedParent() const
{
    const std::uint64_t structure = GameObject::StructureVersion();
    if (cache_.structure != structure) {
        cache_.structure = structure;
        cache_.parentRead = get_parent();
    }
    return cache_.parentRead;
}

std::uint64_t Transform::Refresh() const
{
    RefreshChain(CurrentCheck());
    return cache_.version;
}

void Transform::RefreshChain(std::uint64_t check) const
{
    // A transform already marked with this check had its ancestors checked before it, so the walk
    // can stop here.
    if (cache_.checked == check)
        return;
    // Parents first, so that a rebuild here reads their fresh caches.
    if (const Transform* parent = CachedParent())
        parent->RefreshChain(check);
    RefreshOne(check);
}

// The parent must have been refreshed under the same check, since its cached version, matrix,
// rotation and scale are read directly.
void Transform::RefreshOne(std::uint64_t check) const
{
    const Transform* parent = CachedParent();
    const std::uint64_t parentVersion = parent ? parent->cache_.version : 0;
    const bool changed = FieldsChanged();
    // If the parent was rebuilt as version 8 and this cache remembers 5, it is rebuilt as well;
    // that is how a move reaches descendants.
    if (changed || cache_.version == 0 || parent != cache_.parent || parentVersion != cache_.parentVersion) {
        cache_.parent = parent;
        cache_.parentVersion = parentVersion;
        // The product is translation, rotation, scale, so a point is scaled first, then turned,
        // then moved.
        glm::mat4 local = glm::translate(glm::mat4(1), RebuildLocalPosition());
        local *= glm::mat4_cast(localRotation);
        local = glm::scale(local, localScale);
        cache_.world = parent ? parent->cache_.world * local : local;
        cache_.worldRotation = parent ? parent->cache_.worldRotation * localRotation : localRotation;
        // A product by component, which leaves out the skew that a turned child gets under an
        // unevenly scaled parent.
        cache_.lossyScale = parent ? parent->cache_.lossyScale * localScale : localScale;
        // The inverse is worked out only when WorldToLocalMatrix asks for it, at most once per
        // rebuild.
        cache_.inverseValid = false;
        cache_.version = ++lastVersion;
    }
    // Marked even when nothing was rebuilt, so that the same check does not compare the fields
    // again.
    cache_.checked = check;
}

std::uint64_t Transform::PlacementVersion() const
{
    return Refresh();
}

// The reference is to the cache, and a later rebuild overwrites it; copy the matrix to keep it.
const glm::mat4& Transform::LocalToWorldMatrix() const
{
    Refresh();
    return cache_.world;
}

const glm::mat4& Transform::WorldToLocalMatrix() const
{
    Refresh();
    if (!cache_.inverseValid) {
        cache_.inverse = glm::inverse(cache_.world);
        cache_.inverseValid = true;
    }
    return cache_.inverse;
}

Vector3 Transform::get_position() const
{
    CheckOnce once; // the local offset and the parent's matrix read the same chain
    Transform* parent = get_parent();
    return parent ? parent->TransformPoint(EffectiveLocalPosition()) : EffectiveLocalPosition();
}

void Transform::set_position(const Vector3& world)
{
    CheckOnce once; // only the parent's chain is read, and it does not change here
    Transform* parent = get_parent();
    SetEffectiveLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::get_rotation() const
{
    Refresh();
    return cache_.worldRotation;
}

void Transform::set_rotation(const Quaternion& world)
{
    Transform* parent = get_parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation = parent ? glm::inverse(parent->get_rotation()) * world : world;
}

Vector3 Transform::get_lossyScale() const
{
    Refresh();
    return cache_.lossyScale;
}

Vector3 Transform::get_localEulerAngles() const
{
    return QuaternionToEuler(localRotation);
}

void Transform::set_localEulerAngles(const Vector3& degrees)
{
    localRotation = EulerToQuaternion(degrees);
}

Vector3 Transform::get_eulerAngles() const
{
    return QuaternionToEuler(get_rotation());
}

void Transform::set_eulerAngles(const Vector3& degrees)
{
    set_rotation(EulerToQuaternion(degrees));
}

// Only rotation is applied, so lengths are kept; TransformPoint also applies scale and position.
Vector3 Transform::TransformDirection(const Vector3& local) const
{
    return get_rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const
{
    return glm::inverse(get_rotation()) * world;
}

Vector3 Transform::get_forward() const
{
    return TransformDirection({0, 0, 1});
}

Vector3 Transform::get_right() const
{
    return TransformDirection({1, 0, 0});
}

Vector3 Transform::get_up() const
{
    return TransformDirection({0, 1, 0});
}

void Transform::Translate(const Vector3& offset, Space relativeTo)
{
    // In Self space the offset follows the object's axes but not its scale: (0, 0, 2) moves it 2
    // world units along its forward.
    set_position(get_position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& degrees, Space relativeTo)
{
    const Quaternion turn = EulerToQuaternion(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // Normalizing stops rounding from building up over repeated turns.
    if (relativeTo == Space::Self)
        localRotation = glm::normalize(localRotation * turn);
    else
        set_rotation(glm::normalize(turn * get_rotation()));
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo)
{
    // The axis may have any length except zero, which cannot be normalized.
    const Quaternion turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (relativeTo == Space::Self)
        localRotation = glm::normalize(localRotation * turn);
    else
        set_rotation(glm::normalize(turn * get_rotation()));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    const Quaternion turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned, then added back: around the origin, 90 degrees about
    // (0, 1, 0) takes (1, 0, 0) to (0, 0, -1). The object then turns by the same amount.
    set_position(point + turn * (get_position() - point));
    set_rotation(glm::normalize(turn * get_rotation()));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp)
{
    const Vector3 direction = worldPoint - get_position();
    // A target this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f)
        return;
    const Vector3 forward = glm::normalize(direction);
    // Looking along worldUp, the current forward serves as the hint (the object tips over);
    // when that is the new forward too, the current up.
    Vector3 right{0};
    for (const Vector3& hint : {worldUp, get_forward(), get_up()}) {
        right = glm::cross(hint, forward);
        if (glm::length(right) > 1e-6f)
            break;
    }
    // The cross product is shorter than 1 unless hint and forward are perpendicular, and the
    // matrix needs unit columns.
    right = glm::normalize(right);
    // The columns are the images of x, y and z, matching get_right, get_up and get_forward.
    const glm::mat3 axes(right, glm::cross(forward, right), forward);
    set_rotation(glm::normalize(glm::quat_cast(axes)));
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    // The fourth component 1 lets the matrix's translation take effect.
    return Vector3(LocalToWorldMatrix() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    return Vector3(WorldToLocalMatrix() * glm::vec4(world, 1));
}

} // namespace qel::engine
