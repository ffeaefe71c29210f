// Turns the step marks of a procedure timeline into calls of Lua step functions: each name of
// Paths is both a key of the bound table holding that step's function and the name of the step
// event (raised by the timeline's step clips). While enabled, a step event that asks for a pause
// always pauses the director; the step's function (no arguments) is called only while the
// boolean at RegPath has switched the calls on in a pass, and from one frame after the enable.
// Disabling it switches the calls off until a pass reads RegPath false and a later one true, and
// puts the director back to InitTime. A component; main thread only.
#pragma once

#include <map>
#include <string>

#include "binding/QelBindMultiple.h"
#include "engine/media/PlayableDirector.h"
#include "engine/Routine.h"

namespace qel {

class QelBindProcedure : public QelBindMultiple {
    QEL_CLASS(QelBindProcedure, (QelBindMultiple),
              (RegPath, TimelinePlayable, InitTime, OnEnable, UpdateView, TimeLineNodeEnd, OnDisable, OnDestroy), (), ())
    QEL_HOTFIX_CLASS(QelBindProcedure, void())

    QelBindProcedure();

    // Key of the boolean that switches listening on (true) and off (false).
    std::string RegPath;
    // The director of the case's timeline; may be none, then director operations do nothing.
    engine::Ref<engine::PlayableDirector> TimelinePlayable;
    // Where the director's time goes back to when the binding is disabled.
    float InitTime = 0;

    void OnEnable() override;
    void UpdateView() override;
    // The step event's handler; scripts may call it too.
    void TimeLineNodeEnd(const std::string& content, bool isPause);
    void OnDisable() override;
    void OnDestroy() override;
    void DisposeHandling() override;

    bool IsRegistered() const { return _isReged; }
    bool IsInitialised() const { return _isInit; }

private:
    void CollectFunctions();
    void OnStepEvent(const std::string& content, bool isPause);
    void PauseDirector();
    void Listen();
    void StopListening();
    engine::Routine MarkInitialised();

    // Step name to step function; filled by the passes, an entry is never replaced.
    std::map<std::string, lua::LuaFunction, std::less<>> m_FunctionDic;
    bool _isReged = false;
    bool _isInit = false;
    // The step events reach TimeLineNodeEnd (switched on by a pass, off by a pass or a disable);
    // otherwise they only pause.
    bool _callsOn = false;
    // The names the bus handler was registered under, so that exactly those are removed.
    std::vector<std::string> _listened;
};

} // namespace qel
