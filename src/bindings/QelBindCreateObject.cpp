/*
 * Checks the four bound values, then either switches the existing copy or starts the Create
 * routine, which loads, places and reports it. _obj and _isCreating choose the path: a live object
 * is shown or hidden, and a load under way only has its wanted visibility updated. That works
 * because Create reads _show after the load, not when it starts.
 */
#include "bindings/QelBindCreateObject.h"

#include "binding/LuaReferences.h"
#include "bindings/PlacedCopy.h"
#include "content/AssetProxy.h"
#include "engine/Log.h"

namespace qel {

QelBindCreateObject::QelBindCreateObject()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindCreateObject::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (Values.size() < 4)
        return;
    const bool* create = std::get_if<bool>(&Values[0].Get());
    const bool* show = std::get_if<bool>(&Values[1].Get());
    const std::string* asset = std::get_if<std::string>(&Values[2].Get());
    const auto* callback = std::get_if<lua::LuaFunction>(&Values[3].Get());
    // A value of another type gives a null pointer here, so a number in the create place ends the
    // pass even when it is nonzero.
    if (!create || !show || !asset || !callback || !*create)
        return;
    _show = *show;
    if (engine::GameObject* created = _obj.Get()) {
        created->SetActive(_show);
        return;
    }
    if (_isCreating)
        return;
    // Set before StartRoutine, so that the reset in Create stays the later write even if the
    // routine finishes without suspending.
    _isCreating = true;
    StartRoutine(Create(*asset, SameReference(*callback)));
}

// Both parameters are taken by value: the coroutine outlives the UpdateView call, and the values
// it read may be replaced during the load.
engine::Routine QelBindCreateObject::Create(std::string asset, lua::LuaFunction callback)
{
    const engine::Ref<engine::Transform> parent = Parent ? Parent : engine::Ref<engine::Transform>(&get_transform());
    try {
        const std::shared_ptr<engine::Template> original = co_await AssetProxy::LoadSceneObject(asset, nullptr);
        _obj = engine::Ref<engine::GameObject>(&PlaceCopy(original, asset, parent, {LocalPosition, LocalScale, LocalEuler}, _show));
    } catch (const std::exception& e) {
        engine::Log::Error("{}: creating \"{}\" failed: {}; the next pass tries again", get_gameObject().get_name(), asset,
                           e.what());
    }
    // Reached after success and failure alike. After a failure _obj is still empty, so the
    // function is not called and the next pass can start over.
    _isCreating = false;
    if (engine::GameObject* created = _obj.Get()) {
        callback.Call(created);
    }
}

void QelBindCreateObject::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, OnDisable);
    // Its routine ends with the object: the next pass after the enable creates it again.
    _isCreating = false;
    QelBindMultiple::OnDisable();
}

} // namespace qel
