/*
 * Turns the pointer position and collider overlaps into handler calls once per frame. The
 * installed system first compares the collider under the pointer with the one remembered from the
 * last frame, then compares the overlapping trigger pairs with the remembered set. In both halves
 * the remembered state is updated before the handlers concerned are told, because they may change
 * the scene.
 */
#include "engine/media/PhysicsEvents.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/media/ColliderMouseHandler.h"
#include "engine/media/Physics.h"
#include "engine/media/TriggerHandler.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"

namespace qel::engine {
namespace {

// The system in use, not owned here: the frame callback's shared pointer owns it, and the
// destructor clears this so that a later runtime can install its own.
PhysicsEvents* installed = nullptr;

// Calls deliver on every active and enabled component of object that implements Handler. The
// components are taken as handles first: a handler may add, remove or destroy components. A
// handler that fails is logged and ends its own delivery only, as a pointer event's does.
template <class Handler, class Deliver>
void Tell(GameObject& object, Deliver deliver)
{
    std::vector<Ref<Component>> components;
    for (auto& component : object.Components())
        if (dynamic_cast<Handler*>(component.get()))
            components.emplace_back(component.get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        // Checked just before delivery, so a component that an earlier handler destroyed or
        // disabled is passed over.
        if (!component || !component->get_isActiveAndEnabled())
            continue;
        try {
            deliver(*dynamic_cast<Handler*>(component));
        } catch (const std::exception& e) {
            Log::Error("A collider event handler on '{}' failed: {}", object.GetPath(), e.what());
        }
    }
}

template <class Deliver>
void TellMouse(const Ref<Collider>& collider, Deliver deliver)
{
    if (Collider* c = collider.Get())
        Tell<ColliderMouseHandler>(c->get_gameObject(), deliver);
}

Collider* UnderPointer()
{
    // Without a main camera nothing is under the pointer, so a collider hovered until now gets its
    // exit.
    Camera* camera = Camera::get_main();
    if (!camera)
        return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::get_mousePosition()), hit, camera->farClipPlane))
        return nullptr;
    return hit.collider.Get();
}

} // namespace

PhysicsEvents::~PhysicsEvents()
{
    if (installed == this)
        installed = nullptr;
}

void PhysicsEvents::EnsureInstalled()
{
    if (installed || !Runtime::HasCurrent())
        return;
    auto system = std::make_shared<PhysicsEvents>();
    installed = system.get();
    // The lambda holds the shared pointer, so the system lives as long as the runtime keeps the
    // callback.
    Runtime::Current().AddFrameSystem(FrameOrder, [system] {
        if (installed == system.get())
            system->Step();
    });
}

void PhysicsEvents::Step()
{
    StepPointer();
    StepTriggers();
}

void PhysicsEvents::StepPointer()
{
    const Ref<Collider> under(UnderPointer());
    // Moving from collider A to B gives A exit, B enter and then B over, all in one frame. An
    // empty handle on either side is ignored by TellMouse.
    if (!(under == hovered_)) {
        const Ref<Collider> left = hovered_;
        hovered_ = under;
        TellMouse(left, [](ColliderMouseHandler& h) { h.OnMouseExit(); });
        TellMouse(under, [](ColliderMouseHandler& h) { h.OnMouseEnter(); });
    }
    TellMouse(hovered_, [](ColliderMouseHandler& h) { h.OnMouseOver(); });
    if (Input::GetMouseButtonDown(0) && hovered_) {
        pressed_ = hovered_;
        TellMouse(pressed_, [](ColliderMouseHandler& h) { h.OnMouseDown(); });
    }
    // The release goes to the collider that took the press, even if the pointer has since moved
    // off it. pressed_ is cleared first, so one press gives at most one release.
    if (Input::GetMouseButtonUp(0) && pressed_) {
        const Ref<Collider> released = pressed_;
        pressed_ = nullptr;
        TellMouse(released, [](ColliderMouseHandler& h) { h.OnMouseUp(); });
    }
}

void PhysicsEvents::StepTriggers()
{
    // Raw pointers serve for the search because no handler runs during it; the pairs to be told
    // are kept as handles.
    const std::vector<Collider*> colliders = Physics::Colliders();
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    std::set<std::pair<std::int64_t, std::int64_t>> touching;
    // Each unordered pair is visited once: 4 colliders make 6 tests.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            Collider& a = *colliders[i];
            Collider& b = *colliders[j];
            // A pair counts only if at least one side is a trigger, the two belong to different
            // objects and their shapes overlap.
            if (!(a.isTrigger || b.isTrigger) || &a.get_gameObject() == &b.get_gameObject() || !a.Shape().Overlaps(b.Shape()))
                continue;
            const std::int64_t idA = a.GetInstanceID(), idB = b.GetInstanceID();
            // Lower id first, so ids 7 and 3 give (3, 7) whichever collider comes first in the
            // list.
            const std::pair<std::int64_t, std::int64_t> key = std::minmax(idA, idB);
            touching.insert(key);
            if (!contacts_.contains(key))
                entered.emplace_back(&a, &b);
        }
    }
    // Replaced, not merged: a pair that has parted is forgotten and is reported again when it next
    // overlaps, while a lasting overlap is reported once.
    contacts_ = std::move(touching);
    for (auto& [a, b] : entered) {
        if (a && b)
            Tell<TriggerHandler>(a->get_gameObject(), [&](TriggerHandler& h) { h.OnTriggerEnter(*b); });
        // Tested again because the handlers on a's object may have destroyed either collider.
        if (a && b)
            Tell<TriggerHandler>(b->get_gameObject(), [&](TriggerHandler& h) { h.OnTriggerEnter(*a); });
    }
}

} // namespace qel::engine
