/*
 * Each pass lets the base class handle the value first, then reads that value as a time in seconds
 * and moves the director there. An absent value ends the pass silently, while one that can't be
 * converted is logged as an error.
 */
#include "bindings/QelBindTimelineJump.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"

namespace qel {

QelBindTimelineJump::QelBindTimelineJump()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindTimelineJump::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (Value().IsNone() || CheckType != EmCheckType::Equals)
        return;
    const std::optional<float> time = ToFloat(Value());
    if (!time) {
        engine::Log::Error("{}:path:{}: the value {} is not a time in seconds; the timeline stays", get_gameObject().get_name(),
                           Path, Value().Describe());
        return;
    }
    engine::Log::Info("{}TimeLinePoint", *time);
    if (engine::PlayableDirector* director = Timeline.Get()) {
        // Pausing comes first so that playback doesn't run on from the new time; nothing here
        // resumes it.
        director->Pause();
        director->set_time(*time);
    }
}

} // namespace qel
