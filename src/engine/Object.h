// Base of everything the engine names and hands out: scene objects, components and assets.
// Others hold an object through a `Ref`, a checked handle that turns into "none" when the object
// is destroyed; using a destroyed object through a Ref throws, it is never undefined behaviour.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/Describe.h"

namespace qel::engine {

class Object;

// What a Ref points at: the object while it lives, null once it is destroyed.
struct ObjectSlot {
    Object* object;
};

// Raised when code reaches through a handle to an object that has been destroyed.
class DestroyedObjectError : public std::logic_error {
public:
    explicit DestroyedObjectError(const std::string& what) : std::logic_error(what) {}
};

class Object {
    QEL_CLASS(Object, (), (get_name, set_name, GetInstanceID), (), ())

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& get_name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    std::int64_t GetInstanceID() const { return id_; }
    // False from the moment the object is destroyed, even while its memory still exists.
    [[nodiscard]] bool IsAlive() const { return slot_->object != nullptr; }
    // The class name used in messages ("Image", "GameObject").
    virtual std::string_view GetTypeName() const = 0;

    // Destroys the object (a scene object with its children and components, or one component)
    // at the end of the current frame. None, or an object already being destroyed, is ignored.
    static void Destroy(Object* object);
    // The same at once: hooks run now and every handle turns into none before this returns.
    static void DestroyImmediate(Object* object);

    const std::shared_ptr<ObjectSlot>& Slot() const { return slot_; }

protected:
    // Turns every handle on this object into "none". Called by the destruction paths.
    void MarkDestroyed() { slot_->object = nullptr; }
    friend class Runtime;

private:
    std::string name_;
    std::int64_t id_;
    std::shared_ptr<ObjectSlot> slot_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : slot_(object ? object->Slot() : nullptr) {}
    Ref(T& object) : slot_(object.Slot()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : slot_(other.RawSlot()) {}

    // The object, or null when none or destroyed.
    [[nodiscard]] T* Get() const { return slot_ && slot_->object ? static_cast<T*>(slot_->object) : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }

    // A handle of a derived type when the object is one, else none.
    template <class U>
    [[nodiscard]] Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    const std::shared_ptr<ObjectSlot>& RawSlot() const { return slot_; }

    // Two handles are equal when they name the same living object or are both none.
    template <class U>
    [[nodiscard]] bool operator==(const Ref<U>& other) const
    {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
    }
    [[nodiscard]] bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T& Checked() const
    {
        if (T* object = Get())
            return *object;
        throw DestroyedObjectError(slot_ ? "the object has been destroyed" : "the reference is none");
    }

    std::shared_ptr<ObjectSlot> slot_;
};

} // namespace qel::engine
