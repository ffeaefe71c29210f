/*
 * Links a video player to its bar in both directions. Start wires buttons, slider and player
 * events to this component; clicks and passes then go through Play and Pause, while Update copies
 * the player's time to the text and slider. IsMouseClick decides who owns the slider: while it is
 * set the user does, and Update stands back. OnDestroy takes the listeners off again before the
 * function is released.
 */
#include "bindings/QelBindPlayMovie.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "binding/TableFunction.h"
#include "engine/Log.h"

namespace qel {

QelBindPlayMovie::QelBindPlayMovie()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindPlayMovie::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Start);
    QelBindBoolen::Start();
    // Comes before the early return below, and later passes do not fetch again, so a function that
    // enters the table afterwards is not picked up.
    if (!FunctionName.empty())
        FetchTableFunction(Table(), FunctionName, get_gameObject(), m_LuaFunction);
    if (!m_VideoPlayer) {
        engine::Log::Error("QelBindPlayMovie on {} has no m_VideoPlayer set; the bar shows nothing",
                           get_gameObject().GetPath());
        return;
    }
    Wire();
    ShowPlaying(false);
    if (txt_CurrentTime)
        txt_CurrentTime->text = FormatTime(m_VideoPlayer->get_time());
    if (txt_TotalTime)
        txt_TotalTime->text = FormatTime(m_VideoPlayer->get_length());
}

// Needs m_VideoPlayer to be set. The returned ids are kept because Unwire can remove the listeners
// only by them.
void QelBindPlayMovie::Wire()
{
    const engine::Ref<QelBindPlayMovie> self(*this);
    if (btn_Play)
        _playClick = btn_Play->onClick.AddListener([self] { self->Play(); });
    if (btn_Pause)
        _pauseClick = btn_Pause->onClick.AddListener([self] { self->Pause(); });
    if (btn_ReStart)
        _restartClick = btn_ReStart->onClick.AddListener([self] { self->ReStart(); });
    if (slider_Process)
        WireSlider();
    _started = m_VideoPlayer->started.AddListener([self](engine::VideoPlayer&) { self->ShowPlaying(true); });
    _ended = m_VideoPlayer->loopPointReached.AddListener([self](engine::VideoPlayer&) {
        self->ShowPlaying(false);
        if (self->m_LuaFunction.IsValid())
            self->m_LuaFunction.Call();
    });
}

void QelBindPlayMovie::WireSlider()
{
    const engine::Ref<QelBindPlayMovie> self(*this);
    engine::GameObject& slider = slider_Process->get_gameObject();
    engine::EventTrigger* trigger = slider.GetComponent<engine::EventTrigger>();
    if (!trigger)
        trigger = &slider.AddComponent<engine::EventTrigger>();
    _sliderTrigger = *trigger;
    auto listen = [trigger](engine::EventTriggerType kind, std::function<void()> call) {
        // The list's size before adding serves as the new entry's index: with two entries already
        // there, the press gets 2 and the release 3. Unwire relies on these positions staying the
        // same.
        const std::size_t entry = trigger->triggers.size();
        const std::uint64_t id =
            trigger->AddEntry(kind).callback.AddListener([call = std::move(call)](engine::PointerEventData&) { call(); });
        return SliderListener{entry, id};
    };
    _press = listen(engine::EventTriggerType::PointerDown, [self] { self->SliderPointerDown(); });
    _release = listen(engine::EventTriggerType::PointerUp, [self] { self->SliderPointerUp(); });
}

void QelBindPlayMovie::Unwire()
{
    if (engine::EventTrigger* trigger = _sliderTrigger.Get())
        for (const SliderListener& listener : {_press, _release})
            if (listener.entry < trigger->triggers.size())
                trigger->triggers[listener.entry].callback.RemoveListener(listener.id);
    if (btn_Play)
        btn_Play->onClick.RemoveListener(_playClick);
    if (btn_Pause)
        btn_Pause->onClick.RemoveListener(_pauseClick);
    if (btn_ReStart)
        btn_ReStart->onClick.RemoveListener(_restartClick);
    if (m_VideoPlayer) {
        m_VideoPlayer->started.RemoveListener(_started);
        m_VideoPlayer->loopPointReached.RemoveListener(_ended);
    }
}

void QelBindPlayMovie::ShowPlaying(bool playing)
{
    if (btn_Pause)
        btn_Pause->get_gameObject().SetActive(playing);
    if (btn_Play)
        btn_Play->get_gameObject().SetActive(!playing);
}

void QelBindPlayMovie::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Update);
    // Writing the slider during a press would pull it away from the user's finger.
    if (IsMouseClick || !m_VideoPlayer)
        return;
    const double time = m_VideoPlayer->get_time();
    if (txt_CurrentTime)
        txt_CurrentTime->text = FormatTime(time);
    const double length = m_VideoPlayer->get_length();
    // Guards the division while the length is 0. At 30 s of 120 s the slider stands at 0.25.
    if (slider_Process)
        slider_Process->set_value(length > 0 ? static_cast<float>(time / length) : 0.0f);
}

void QelBindPlayMovie::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnDestroy);
    // Listeners go first, so that no click or end event can reach this component once its function
    // is released.
    Unwire();
    DisposeHandling();
}

void QelBindPlayMovie::DisposeHandling()
{
    QelBindBoolen::DisposeHandling();
    m_LuaFunction.Release();
}

void QelBindPlayMovie::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (Check())
        Play();
    else
        Pause();
}

void QelBindPlayMovie::Play()
{
    QEL_HOTFIX(Play);
    // The buttons switch even without a player; with one, its started event calls
    // ShowPlaying(true) again, which changes nothing.
    ShowPlaying(true);
    if (m_VideoPlayer)
        m_VideoPlayer->Play();
}

void QelBindPlayMovie::Pause()
{
    QEL_HOTFIX(Pause);
    ShowPlaying(false);
    if (m_VideoPlayer)
        m_VideoPlayer->Pause();
}

void QelBindPlayMovie::ReStart()
{
    QEL_HOTFIX(ReStart);
    // Rewinds before playing, so playback does not go on from the old position.
    if (m_VideoPlayer)
        m_VideoPlayer->set_time(0);
    Play();
}

// Takes the slider's value as a fraction of the length: 0.25 of 120 s gives 30. Callers must have
// checked m_VideoPlayer; without a slider the result is 0.
double QelBindPlayMovie::SliderTime() const
{
    return m_VideoPlayer->get_length() * (slider_Process ? slider_Process->get_value() : 0.0f);
}

void QelBindPlayMovie::SliderPointerDown()
{
    QEL_HOTFIX(SliderPointerDown);
    IsMouseClick = true;
    // A release just before this press must not end the hold early.
    StopRoutine("ClearMouseClick");
    if (!m_VideoPlayer)
        return;
    m_VideoPlayer->set_time(SliderTime());
    Pause();
}

// Seeks again because the slider may have been dragged since the press. The release starts
// playback even if the video was paused before.
void QelBindPlayMovie::SliderPointerUp()
{
    QEL_HOTFIX(SliderPointerUp);
    if (m_VideoPlayer) {
        m_VideoPlayer->set_time(SliderTime());
        Play();
    }
    // Started without a player too, or IsMouseClick would stay set. The name is the one
    // SliderPointerDown uses to stop it.
    StartRoutine("ClearMouseClick", ClearMouseClick());
}

engine::Routine QelBindPlayMovie::ClearMouseClick()
{
    // Until this ends Update leaves the slider where it was released.
    co_await engine::WaitSeconds(0.1);
    IsMouseClick = false;
}

std::string QelBindPlayMovie::FormatTime(double seconds)
{
    QEL_HOTFIX_STATIC(FormatTime, seconds);
    const auto whole = static_cast<long long>(std::trunc(seconds));
    // Minutes are not carried into hours: 3725 s gives "62:05".
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

} // namespace qel
