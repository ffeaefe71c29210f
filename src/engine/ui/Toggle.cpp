/*
 * Changes a toggle's state and keeps its group exclusive. The group holds no member list, so each
 * check searches the loaded scenes.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/ToggleGroup.h"

namespace qel::engine {
namespace {

// The other toggles of the group that are on, in the loaded scenes.
std::vector<Toggle*> OthersOn(const Toggle& toggle, const ToggleGroup& group)
{
    std::vector<Toggle*> on;
    for (auto& scene : Runtime::Current().Scenes().Scenes())
        for (auto& root : scene->Roots())
            for (Toggle* other : root->GetComponentsInChildren<Toggle>(true))
                if (other != &toggle && other->group.Get() == &group && other->get_isOn())
                    on.push_back(other);
    return on;
}

} // namespace

void Toggle::set_isOn(bool value)
{
    if (value == m_IsOn)
        return;
    ToggleGroup* inGroup = group.Get();
    // A refused switch-off returns silently, without notifying listeners.
    if (!value && inGroup && !inGroup->allowSwitchOff && OthersOn(*this, *inGroup).empty())
        return;
    // The state must be set before the others are turned off: each of them looks for another
    // toggle that is on, and would refuse if this one were not. Their listeners therefore run
    // before this one's.
    m_IsOn = value;
    if (value && inGroup)
        for (Toggle* other : OthersOn(*this, *inGroup))
            other->set_isOn(false);
    onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button == PointerEventData::InputButton::Left && IsInteractable())
        set_isOn(!m_IsOn);
}

} // namespace qel::engine
