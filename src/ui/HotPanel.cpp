/*
 * Awake finds the text and canvas and then subscribes onHotEvent to the progress event; OnDestroy
 * removes the subscription. OnHotSetText goes through the same handler with a fraction of 0, which
 * puts the display back to the start.
 */
#include "ui/HotPanel.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "script/EventManager.h"
#include "ui/LayerManager.h"

namespace qel {
namespace {

// Goes depth first in child order, so a match deep under one child wins over a later sibling. The
// root itself is not tested.
engine::GameObject* FindDescendant(const engine::GameObject& root, std::string_view name)
{
    for (const auto& child : root.Children()) {
        if (child->get_name() == name)
            return child.get();
        if (auto* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace

HotPanel::HotPanel()
{
    QEL_HOTFIX_CTOR(void());
}

void HotPanel::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    engine::GameObject* percent = FindDescendant(get_gameObject(), PercentTextName);
    _txtProcess = percent ? percent->GetComponent<engine::Text>() : nullptr;
    if (_txtProcess == nullptr)
        throw std::runtime_error(fmt::format("HotPanel \"{}\": no descendant \"{}\" with a Text", get_gameObject().GetPath(),
                                             PercentTextName));
    _canvas = get_gameObject().GetComponentInParent<engine::Canvas>();
    if (LayerManager* manager = LayerManager::get_Ins(); manager && _canvas != nullptr)
        _canvas->worldCamera = manager->GetUICamera();
    // Subscribing comes after the text check, so the handler can rely on _txtProcess having been
    // found.
    EventManager::RegisterEvent(ProcessEvent, Handler(*this, &HotPanel::onHotEvent));
}

void HotPanel::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    // Names the same object and method as in Awake, so the bus keeps no handler for a destroyed
    // panel.
    EventManager::UnRegisterEvent(ProcessEvent, Handler(*this, &HotPanel::onHotEvent));
}

void HotPanel::onHotEvent(float p, std::string s)
{
    QEL_HOTFIX(onHotEvent, p, s);
    engine::Log::Info("arg1 = {}, _lastHotType = {}", p, _lastHotType);
    // The cast drops the decimals: 0.456 is shown as 45 %.
    _txtProcess->text = fmt::format("{} %", static_cast<int>(p * 100.0f));
    if (p < 1)
        return;
    if (LayerManager* manager = LayerManager::get_Ins())
        manager->set_HotType(1);
    else
        engine::Log::Warning("HotPanel \"{}\": the update is through but there is no LayerManager to tell",
                             get_gameObject().GetPath());
}

void HotPanel::OnHotSetText(int type)
{
    QEL_HOTFIX(OnHotSetText, type);
    // Stored before the call because onHotEvent logs it.
    _lastHotType = type;
    onHotEvent(0, "");
}

} // namespace qel
