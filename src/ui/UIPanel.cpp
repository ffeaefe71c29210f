/*
 * Gives panels their default operations; Close leaves the work to the layer manager, which gets
 * the object's name and layer rather than the panel itself.
 */
#include "ui/UIPanel.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/LayerManager.h"

namespace qel {

EmHierarchy UIPanel::get_Layer() const
{
    QEL_HOTFIX(get_Layer);
    return LayerHierarchy;
}

bool UIPanel::get_IsCreated() const
{
    QEL_HOTFIX(get_IsCreated);
    return m_IsCreated;
}

void UIPanel::Create()
{
    QEL_HOTFIX(Create);
    m_IsCreated = true;
}

void UIPanel::OnShow()
{
    QEL_HOTFIX(OnShow);
}

void UIPanel::Close()
{
    QEL_HOTFIX(Close);
    const std::string& name = get_gameObject().get_name();
    engine::Log::Info("UIPanel:Close{0}", name);
    LayerManager* manager = LayerManager::get_Ins();
    if (!manager)
        throw std::logic_error("UIPanel.Close: panel " + name + " cannot close without a LayerManager");
    // The layer is read through get_Layer, not the field, so that method's hot-patch slot takes
    // part.
    manager->CloseUIPanel(name, get_Layer(), false, nullptr);
}

} // namespace qel
