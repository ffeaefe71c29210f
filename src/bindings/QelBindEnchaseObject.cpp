/*
 * Takes over an object supplied by the first bound value: a refresh hangs it under this element,
 * then applies a name, a position and IsShow. The object and the name must be present for anything
 * to happen, while the position may be none.
 */
#include "bindings/QelBindEnchaseObject.h"

#include <optional>

#include "engine/Log.h"
#include "lua/LuaStack.h"
#include "lua/ValueBox.h"
#include "lua/ValueTypes.h"

namespace qel {

namespace {

std::optional<engine::Vector3> AsVector3(const BindValue& value)
{
    const auto* ref = std::get_if<lua::LuaRef>(&value.Get());
    if (!ref || !ref->IsValid())
        return std::nullopt;
    lua_State* L = ref->Push();
    lua::StackRestore restore(L);
    const engine::Vector3* vector = lua::ToValue<engine::Vector3>(L, -1);
    // The vector is copied into the result while its Lua value is still on the stack; the pointer
    // is not kept.
    return vector ? std::optional<engine::Vector3>(*vector) : std::nullopt;
}

} // namespace

QelBindEnchaseObject::QelBindEnchaseObject()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindEnchaseObject::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (Values.size() < 3 || Values[0].IsNone() || Values[1].IsNone())
        return;
    const auto* held = std::get_if<engine::Ref<engine::Object>>(&Values[0].Get());
    // An object of another kind and an empty reference both give null, which ends the pass before
    // anything changes.
    auto* object = held ? dynamic_cast<engine::GameObject*>(held->Get()) : nullptr;
    if (!object)
        return;
    // The parent is set first, because the localPosition assigned below is relative to it.
    object->get_transform().SetParent(&get_transform(), true);
    if (const auto* name = std::get_if<std::string>(&Values[1].Get()))
        object->set_name(*name);
    if (!Values[2].IsNone()) {
        if (const std::optional<engine::Vector3> position = AsVector3(Values[2]))
            object->get_transform().localPosition = *position;
        else
            engine::Log::Error("{}:path:{}: the value {} is not a Vector3; the position is left as it is",
                               get_gameObject().get_name(), Paths[2], Values[2].Describe());
    }
    object->SetActive(IsShow);
}

} // namespace qel
