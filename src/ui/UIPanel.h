// The base of every panel: the settings the layer manager reads when it shows and closes the
// panel (its layer, whether it hides the panel shown before it, whether closing shows that one
// again, whether its instance is kept for the next show) and the three operations a panel may
// give a body: Create, OnShow and Close. Abstract; a component on a panel template's top object,
// main thread only.
#pragma once

#include "engine/Component.h"
#include "lua/HotfixSlot.h"
#include "ui/EmHierarchy.h"

namespace qel {

class UIPanel : public engine::Component {
    QEL_CLASS(UIPanel, (engine::Component),
              (LayerHierarchy, IsShowCloseLastPanel, IsCloseShowLastPanel, IsInstance, InsIsCallOnShow, IsInitRotate,
               get_Layer, get_IsCreated, Create, OnShow, Close),
              (), ())
    // An abstract base: no constructor slot, a script would be handed a half-built panel.
    QEL_HOTFIX_CLASS(UIPanel)

    EmHierarchy LayerHierarchy = EmHierarchy::FixedLayer;
    // Showing this panel hides the one shown before it on its layer.
    bool IsShowCloseLastPanel = true;
    // Closing this panel shows the one before it again.
    bool IsCloseShowLastPanel = true;
    // The instance is kept and reused by name.
    bool IsInstance = true;
    // Showing a kept instance again calls OnShow (and its binding root's show).
    bool InsIsCallOnShow = true;
    // The transform reset also resets the grandchildren's rotations.
    bool IsInitRotate = false;

    EmHierarchy get_Layer() const;
    bool get_IsCreated() const;

    // Base: marks the panel created.
    virtual void Create();
    virtual void OnShow();
    // Base: closes the panel by its object's name through the layer manager.
    virtual void Close();

protected:
    UIPanel() = default;

    bool m_IsCreated = false;
};

} // namespace qel
