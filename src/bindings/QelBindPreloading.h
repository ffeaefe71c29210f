// Loads a list of assets one after another through the asset facade (paths in the main package),
// one each time the scripts ask: a pass that reads true at Path starts the load of the next asset
// of PreloadAssetList; when it has loaded, the function FunctionName is called with the asset's
// name. An asset that fails to load, or that the package does not have, is logged and skipped;
// the next true pass goes on with the one after it. The loaded assets stay held by the binding.
// A component; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/LoadHandle.h"
#include "binding/QelBindFunction.h"
#include "engine/Routine.h"

namespace qel {

class QelBindPreloading : public QelBindFunction {
    QEL_CLASS(QelBindPreloading, (QelBindFunction), (Path, PreloadAssetList, UpdateView, Update, OnDisable), (), ())
    QEL_HOTFIX_CLASS(QelBindPreloading, void())

    QelBindPreloading();

    // Key of the boolean that starts the next load.
    std::string Path;
    // Asset paths, loaded in order.
    std::vector<std::string> PreloadAssetList;

    void UpdateView() override;
    void Update() override;
    void OnDisable() override;

    // The index of the next asset to load.
    std::int32_t NextIndex() const { return _idx; }
    bool IsLoading() const { return _isLoading; }

private:
    engine::Routine Load(std::string asset);
    void Complete(const std::string& asset, bool success);

    bool _isLoading = false;
    bool _isStartLoad = false;
    std::int32_t _idx = 0;
    std::vector<assets::AssetHandle> _held;
};

} // namespace qel
