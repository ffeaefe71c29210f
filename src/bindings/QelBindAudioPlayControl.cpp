/*
 * Turns each pass with a usable text value into one raised event. Nothing remembers the last name,
 * so a further pass with the same value raises the event again.
 */
#include "bindings/QelBindAudioPlayControl.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"
#include "script/EventManager.h"

namespace qel {

QelBindAudioPlayControl::QelBindAudioPlayControl()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindAudioPlayControl::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    // A missing value ends the pass before the check type is looked at, so it logs nothing.
    if (Value().IsNone())
        return;
    if (CheckType != EmCheckType::String) {
        engine::Log::Info("Other");
        return;
    }
    const std::optional<std::string> name = ToText(Value());
    // A value with no text form is reported with its object and path, and no event is raised.
    if (!name) {
        engine::Log::Error("{}:path:{}: the value {} is not an event name; no sound is played", get_gameObject().get_name(),
                           Path, Value().Describe());
        return;
    }
    EventManager::ExecuteEvent(*name, *name);
    engine::Log::Info("AudioPlay{}", *name);
}

} // namespace qel
