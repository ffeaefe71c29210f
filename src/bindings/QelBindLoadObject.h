// Loads the templates of LoadList one after another through the asset facade once Check() is
// true, and places a copy of each under its entry's Parent (none: under this object) with the
// entry's local placement, shown as the boolean at its IsShowPath says; then the function at its
// CallbackFuncPath is called with the copy. Entries with an empty IsShowPath are skipped by the
// passes but loaded all the same. An entry that fails to load is logged and skipped. Loading stops
// once every entry is placed; entries already placed are never loaded again. A component; main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "binding/QelBindBoolen.h"
#include "bindings/LoadAssetConfig.h"
#include "engine/Routine.h"

namespace qel {

class QelBindLoadObject : public QelBindBoolen {
    QEL_CLASS(QelBindLoadObject, (QelBindBoolen), (LoadList, UpdateView, Update, OnDisable), (), ())
    QEL_HOTFIX_CLASS(QelBindLoadObject, void())

    QelBindLoadObject();

    std::vector<LoadAssetConfig> LoadList;

    void UpdateView() override;
    void Update() override;
    void OnDisable() override;

    std::int32_t LoadedCount() const { return _loadCount; }
    bool IsLoading() const { return _isLoading; }

private:
    engine::Routine Load(std::size_t index);
    void Placed(std::size_t index, engine::GameObject& copy);

    bool _isLoading = false;
    bool _isStartLoad = false;
    std::int32_t _idx = 0;
    std::int32_t _loadCount = 0;
};

} // namespace qel
