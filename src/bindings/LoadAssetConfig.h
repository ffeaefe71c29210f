// One entry of a load-object binding's queue: the template to load (AssetBundleName, a path in the
// main package as the asset facade takes it), where the copy goes (Parent, none: under the
// binding's own object) with what local placement, and the keys of the bound table that say
// whether it is shown (IsShowPath) and what is called with it (CallbackFuncPath). IsShow, IsLoaded
// and Callback are run-time state, not written in content. A plain value record written in a
// template as {"AssetBundleName": "Tools/Scalpel.prefab", "IsShowPath": "showScalpel", ...}; a
// copied tree's entries aim at the copy's objects. Not seen by scripts.
#pragma once

#include <string>

#include "binding/BindValue.h"
#include "engine/FieldRecord.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace qel {

struct LoadAssetConfig {
    QEL_CLASS(LoadAssetConfig, (),
              (AssetBundleName, IsShowPath, CallbackFuncPath, Parent, LocalPosition, LocalScale, LocalEuler), (), ())
    static constexpr bool IsFieldRecord = true;

    std::string AssetBundleName;
    std::string IsShowPath;
    std::string CallbackFuncPath;
    engine::Ref<engine::Transform> Parent;
    engine::Vector3 LocalPosition{0, 0, 0};
    engine::Vector3 LocalScale{1, 1, 1};
    // Degrees.
    engine::Vector3 LocalEuler{0, 0, 0};

    // Run-time state.
    bool IsShow = true;
    bool IsLoaded = false;
    BindValue Callback;
};

} // namespace qel
