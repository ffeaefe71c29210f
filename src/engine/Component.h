// A behaviour attached to a scene object. The runtime calls its hooks on the main thread:
// Awake when its object is first active in the hierarchy, OnEnable/OnDisable as it becomes
// active-and-enabled or stops being so, Start once before its first Update, Update and LateUpdate
// every frame while active-and-enabled, OnDestroy when it is destroyed (if Awake ran).
// The scene object owns its components.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"

namespace qel::engine {

class GameObject;
class Transform;
class Routine;

// Which of the per-frame hooks a component type overrides; the frame loop calls only those.
enum HookMask : std::uint8_t {
    HookStart = 1,
    HookUpdate = 2,
    HookLateUpdate = 4,
};

class Component : public Object {
    QEL_CLASS(Component, (Object), (get_gameObject, get_transform, get_enabled, set_enabled, get_isActiveAndEnabled, StopAllRoutines), (), ())

    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    GameObject& get_gameObject() const { return *gameObject_; }
    Transform& get_transform() const;
    bool get_enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled, its object active in the hierarchy, and OnEnable has run.
    bool get_isActiveAndEnabled() const { return live_; }
    std::string_view GetTypeName() const override { return typeName_; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine up to its first wait, then once per frame until it ends. Refused (logged)
    // when the object is inactive. A routine ends when the component is destroyed or its object
    // becomes inactive; disabling the component alone does not stop it.
    std::uint64_t StartRoutine(Routine routine);
    std::uint64_t StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines();

    // The hooks a type overrides, worked out where the type is known (AddComponent).
    template <class T>
    static constexpr std::uint8_t HooksOf()
    {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>)
            mask |= HookStart;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            mask |= HookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            mask |= HookLateUpdate;
        return mask;
    }

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* gameObject_ = nullptr;
    std::string_view typeName_ = TypeName;
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroying_ = false;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
};

} // namespace qel::engine
