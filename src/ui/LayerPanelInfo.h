// What the layer manager keeps on a layer's stack for each show of a panel: a copy of the panel's
// settings at that moment, and handles on its object, its panel and its binding root (which may
// be none). A plain value record.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "ui/EmHierarchy.h"

namespace qel {

class UIPanel;
class QelBindingRoot;

struct LayerPanelInfo {
    std::string Name;
    EmHierarchy LayerHierarchy = EmHierarchy::FixedLayer;
    bool IsShowCloseLastPanel = true;
    bool IsCloseShowLastPanel = true;
    bool IsInstance = true;
    bool InsIsCallOnShow = true;
    engine::Ref<engine::GameObject> sceneObject;
    engine::Ref<UIPanel> uIPanel;
    engine::Ref<QelBindingRoot> root;
};

} // namespace qel
