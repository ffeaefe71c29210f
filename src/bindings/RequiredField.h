// The object a binding's setting refers to, for settings a handler cannot do without: a setting
// left empty (or whose object is gone) is an error naming the binding's object and the field.
// Main thread only.
#pragma once

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace qel {

template <class T>
T& RequiredField(const engine::Ref<T>& ref, const engine::Component& owner, const char* field)
{
    if (T* object = ref.Get())
        return *object;
    throw std::logic_error(fmt::format("{}: {} is not set", owner.get_gameObject().GetPath(), field));
}

} // namespace qel
