/*
 * Keeps two things apart: hearing the step events, which starts in OnEnable and stops in OnDisable
 * or OnDestroy, and passing them on to Lua, which UpdateView switches through _callsOn. A step
 * event enters at OnStepEvent and goes either to TimeLineNodeEnd, which looks its function up in
 * m_FunctionDic, or straight to the pause check. The map is filled by the passes, so a step has a
 * function to call once a pass has found one under its name.
 */
#include "bindings/QelBindProcedure.h"

#include "binding/LuaReferences.h"
#include "engine/Log.h"
#include "script/EventManager.h"

namespace qel {

QelBindProcedure::QelBindProcedure()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindProcedure::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, OnEnable);
    engine::PlayableDirector* director = TimelinePlayable.Get();
    engine::Log::Info(director ? "False" : "True");
    if (director)
        director->Play();
    Listen();
    StartRoutine(MarkInitialised());
}

engine::Routine QelBindProcedure::MarkInitialised()
{
    // A step event raised before the next frame finds _isInit false: it can still pause the
    // director but calls no function.
    co_await engine::NextFrame();
    _isInit = true;
}

void QelBindProcedure::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    engine::Log::Info("UpdateView");
    QelBindMultiple::UpdateView();
    CollectFunctions();
    const lua::LuaTable& table = Table();
    if (!table.IsValid())
        return;
    const BindValue reg = table.Get<BindValue>(RegPath);
    const bool* listen = std::get_if<bool>(&reg.Get());
    if (!listen)
        return;
    if (*listen) {
        // OnDisable clears _callsOn but leaves _isReged set, so after a re-enable a value that is
        // still true stops here and the calls stay off.
        if (_isReged)
            return;
        _callsOn = true;
        _isReged = true;
        engine::Log::Info("登记 :{}", get_gameObject().get_name());
        return;
    }
    _callsOn = false;
    _isReged = false;
    engine::Log::Info("注销 :{}", get_gameObject().get_name());
}

void QelBindProcedure::CollectFunctions()
{
    for (std::size_t i = 0; i < Paths.size() && i < Values.size(); ++i) {
        // The first function found for a name stays until DisposeHandling clears the map; when a
        // name is listed twice, the later entry is skipped.
        if (Paths[i].empty() || m_FunctionDic.contains(Paths[i]))
            continue;
        if (const auto* function = std::get_if<lua::LuaFunction>(&Values[i].Get()))
            m_FunctionDic.emplace(Paths[i], SameReference(*function));
    }
}

void QelBindProcedure::TimeLineNodeEnd(const std::string& content, bool isPause)
{
    QEL_HOTFIX(TimeLineNodeEnd, content, isPause);
    // Pausing comes before the checks, so a step without a callable function still stops the
    // timeline.
    if (isPause)
        PauseDirector();
    if (content.empty() || !_isReged || !_isInit)
        return;
    const auto found = m_FunctionDic.find(content);
    if (found == m_FunctionDic.end() || !found->second.IsValid())
        return;
    const std::string& name = get_gameObject().get_name();
    engine::Log::Info("LuaCall:{}:{}", content, name);
    engine::Log::Info("{}True", name);
    found->second.Call();
}

void QelBindProcedure::OnStepEvent(const std::string& content, bool isPause)
{
    if (_callsOn) {
        TimeLineNodeEnd(content, isPause);
        return;
    }
    if (isPause)
        PauseDirector();
}

void QelBindProcedure::PauseDirector()
{
    if (engine::PlayableDirector* director = TimelinePlayable.Get())
        director->Pause();
}

void QelBindProcedure::Listen()
{
    // Without this, a repeated enable would register the handler again under names it already has.
    StopListening();
    _listened = Paths;
    for (const std::string& name : _listened)
        EventManager::RegisterEvent(name, Handler(*this, &QelBindProcedure::OnStepEvent));
}

void QelBindProcedure::StopListening()
{
    for (const std::string& name : _listened)
        EventManager::UnRegisterEvent(name, Handler(*this, &QelBindProcedure::OnStepEvent));
    _listened.clear();
}

void QelBindProcedure::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, OnDisable);
    QelBindMultiple::OnDisable();
    StopListening();
    _callsOn = false;
    // Ends a MarkInitialised that is still waiting, which would otherwise set _isInit after it is
    // cleared below.
    StopAllRoutines();
    if (engine::PlayableDirector* director = TimelinePlayable.Get())
        director->set_time(InitTime);
    _isInit = false;
}

void QelBindProcedure::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, OnDestroy);
    StopListening();
    StopAllRoutines();
    QelBindMultiple::OnDestroy();
}

void QelBindProcedure::DisposeHandling()
{
    QelBindMultiple::DisposeHandling();
    m_FunctionDic.clear();
}

} // namespace qel
