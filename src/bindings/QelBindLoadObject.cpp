/*
 * Loads a list of objects one at a time. UpdateView refreshes the entries' show flags and
 * callbacks and sets _isStartLoad; Update starts Load for the entry at _idx when no load is
 * running; Load places the copy, and Placed counts it and calls the script. _isLoading is the lock
 * between Update and Load. _idx moves on after a failure too: with three entries of which the
 * second fails, _idx ends at 3 and _loadCount at 2.
 */
#include "bindings/QelBindLoadObject.h"

#include "bindings/PlacedCopy.h"
#include "content/AssetProxy.h"
#include "engine/Log.h"

namespace qel {

QelBindLoadObject::QelBindLoadObject()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindLoadObject::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    const lua::LuaTable& table = Table();
    if (table.IsValid())
        for (LoadAssetConfig& entry : LoadList) {
            if (entry.IsShowPath.empty())
                continue;
            const BindValue show = table.Get<BindValue>(entry.IsShowPath);
            if (const bool* flag = std::get_if<bool>(&show.Get()))
                entry.IsShow = *flag;
            BindValue callback = table.Get<BindValue>(entry.CallbackFuncPath);
            // An empty value keeps the callback read earlier; one that is not a function is stored
            // all the same and reported by Placed.
            if (!callback.IsNone())
                entry.Callback = std::move(callback);
        }
    _isStartLoad = Check();
}

void QelBindLoadObject::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Update);
    const auto count = static_cast<std::int32_t>(LoadList.size());
    // A check that fails again holds back the next entry but does not stop a load under way.
    if (_isLoading || _loadCount >= count || !_isStartLoad || _idx < 0 || _idx >= count)
        return;
    const auto index = static_cast<std::size_t>(_idx);
    if (LoadList[index].IsLoaded) {
        ++_idx;
        return;
    }
    // Set first, so that a routine ending within StartRoutine leaves it false.
    _isLoading = true;
    StartRoutine(Load(index));
}

engine::Routine QelBindLoadObject::Load(std::size_t index)
{
    const LoadAssetConfig& entry = LoadList[index];
    // Copied before the wait: LoadList may change during it, which could leave entry dangling.
    const std::string asset = entry.AssetBundleName;
    const engine::Ref<engine::Transform> parent = entry.Parent ? entry.Parent : engine::Ref<engine::Transform>(&get_transform());
    const Placement placement{entry.LocalPosition, entry.LocalScale, entry.LocalEuler};
    engine::Ref<engine::GameObject> copy;
    try {
        const std::shared_ptr<engine::Template> original = co_await AssetProxy::LoadSceneObject(asset, nullptr);
        // Read again: a pass during the load may have changed it.
        const bool shown = index < LoadList.size() ? LoadList[index].IsShow : true;
        copy = engine::Ref<engine::GameObject>(&PlaceCopy(original, asset, parent, placement, shown));
    } catch (const std::exception& e) {
        engine::Log::Error("{}: loading \"{}\" failed: {}; going on with the next", get_gameObject().get_name(), asset, e.what());
    }
    // Freed and advanced before Placed, so an error in the script's callback cannot hold up the
    // queue.
    _isLoading = false;
    ++_idx;
    if (engine::GameObject* placed = copy.Get(); placed && index < LoadList.size())
        Placed(index, *placed);
}

void QelBindLoadObject::Placed(std::size_t index, engine::GameObject& copy)
{
    LoadAssetConfig& entry = LoadList[index];
    entry.IsLoaded = true;
    ++_loadCount;
    if (entry.Callback.IsNone())
        return;
    const auto* function = std::get_if<lua::LuaFunction>(&entry.Callback.Get());
    if (!function) {
        engine::Log::Error("{}:function:{}: the value {} is not a function; nothing is called", get_gameObject().get_name(),
                           entry.CallbackFuncPath, entry.Callback.Describe());
        return;
    }
    function->Call(&copy);
}

void QelBindLoadObject::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnDisable);
    // Its routine ends with the object: the interrupted entry is loaded again once enabled.
    _isLoading = false;
    QelBindBoolen::OnDisable();
}

} // namespace qel
