/*
 * Reads a state name from the bound field at each pass and plays it on the animator found in Awake
 * or set beforehand.
 */
#include "bindings/QelBindPlayAnimatorWithClipName.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"

namespace qel {

void QelBindPlayAnimatorWithClipName::Awake()
{
    QelBindBoolen::Awake();
    if (!_animator)
        _animator = get_gameObject().GetComponent<engine::Animator>();
}

void QelBindPlayAnimatorWithClipName::UpdateView()
{
    QelBindBoolen::UpdateView();
    // A missing value or another CheckType is passed over silently; only an unusable name or a
    // missing animator is logged.
    if (Value().IsNone() || CheckType != EmCheckType::String)
        return;
    const std::optional<std::string> state = ToText(Value());
    engine::Animator* animator = _animator.Get();
    if (!state || !animator) {
        engine::Log::Error("{}:path:{}: {}; no state is played", get_gameObject().get_name(), Path,
                           animator ? "the value " + Value().Describe() + " is not a state name" : "no animator is set");
        return;
    }
    animator->Play(*state);
}

} // namespace qel
