/*
 * Splits each load over several steps: a pass sets _isStartLoad, Update sees it and starts Load
 * for the asset at _idx, and Complete clears both flags and moves the index on.
 */
#include "bindings/QelBindPreloading.h"

#include "binding/BindValue.h"
#include "content/AssetProxy.h"
#include "engine/Log.h"

namespace qel {

QelBindPreloading::QelBindPreloading()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindPreloading::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
    // Requests made during a load are dropped, not queued.
    if (_isLoading || !Table().IsValid())
        return;
    const BindValue start = Table().Get<BindValue>(Path);
    // Only a value held as a bool counts; anything else reads as false.
    const bool* flag = std::get_if<bool>(&start.Get());
    _isStartLoad = flag && *flag;
}

void QelBindPreloading::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Update);
    // Once _idx reaches the list's size, further requests start nothing.
    if (_isLoading || !_isStartLoad || _idx < 0 || static_cast<std::size_t>(_idx) >= PreloadAssetList.size())
        return;
    _isLoading = true;
    StartRoutine(Load(PreloadAssetList[static_cast<std::size_t>(_idx)]));
}

// Takes the path by value, since the routine outlives the call that starts it.
engine::Routine QelBindPreloading::Load(std::string asset)
{
    bool success = false;
    try {
        assets::AssetHandle handle = co_await AssetProxy::LoadAssetAsync(asset);
        success = AssetProxy::GetAsset<engine::Asset>(handle) != nullptr;
        if (!success)
            engine::Log::Warning("{}: preloading found no asset \"{}\"; going on with the next", get_gameObject().get_name(), asset);
        _held.push_back(std::move(handle));
    } catch (const std::exception& e) {
        engine::Log::Error("{}: preloading \"{}\" failed: {}; going on with the next", get_gameObject().get_name(), asset, e.what());
    }
    // Runs after failures too, or _isLoading would block later loads.
    Complete(asset, success);
}

void QelBindPreloading::Complete(const std::string& asset, bool success)
{
    _isLoading = false;
    _isStartLoad = false;
    ++_idx;
    // The state is already updated here, so the function sees NextIndex() at the following asset.
    if (success && HasFunction())
        Function().Call(asset);
}

void QelBindPreloading::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnDisable);
    // Its routine ends with the object: the interrupted asset is loaded again once enabled.
    _isLoading = false;
    QelBindFunction::OnDisable();
}

} // namespace qel
