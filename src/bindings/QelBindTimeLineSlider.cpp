/*
 * Runs a play bar over one section of a timeline, with the director, the slider and the two
 * buttons kept in step. While _isPlaying is true, Update moves the slider from the director's
 * time; while it is false, a slider change moves the director instead. Both directions meet in
 * SliderChanged, which uses _isPlaying to tell them apart, so the order in which that flag and the
 * slider are set matters. _isEnd records that the section has finished or was stopped, and makes
 * the next play begin at _startTime.
 */
#include "bindings/QelBindTimeLineSlider.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"

namespace qel {

namespace {

void ShowButton(const engine::Ref<engine::Button>& button, bool shown)
{
    if (engine::Button* held = button.Get())
        held->get_gameObject().SetActive(shown);
}

} // namespace

QelBindTimeLineSlider::QelBindTimeLineSlider()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindTimeLineSlider::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, Start);
    QelBindMultiple::Start();
    Wire();
}

// The listeners hold a checked handle, so a bar destroyed before its controls is never called.
void QelBindTimeLineSlider::Wire()
{
    const engine::Ref<QelBindTimeLineSlider> self(this);
    if (engine::Button* button = PlayButton.Get())
        _playListener = button->onClick.AddListener([self] {
            if (auto* bar = self.Get())
                bar->PlayClicked();
        });
    if (engine::Button* button = PauseButton.Get())
        _pauseListener = button->onClick.AddListener([self] {
            if (auto* bar = self.Get())
                bar->Pause();
        });
    if (engine::Button* button = StopButton.Get())
        _stopListener = button->onClick.AddListener([self] {
            if (auto* bar = self.Get())
                bar->StopClicked();
        });
    if (engine::Slider* slider = ScheduleSlider.Get())
        _sliderListener = slider->onValueChanged.AddListener([self](float value) {
            if (auto* bar = self.Get())
                bar->SliderChanged(value);
        });
}

// Takes off just the listeners that Wire added, by their stored handles, so others on the same
// controls stay. A control may be unset or already gone, so each is checked again.
void QelBindTimeLineSlider::Unwire()
{
    if (engine::Button* button = PlayButton.Get())
        button->onClick.RemoveListener(_playListener);
    if (engine::Button* button = PauseButton.Get())
        button->onClick.RemoveListener(_pauseListener);
    if (engine::Button* button = StopButton.Get())
        button->onClick.RemoveListener(_stopListener);
    if (engine::Slider* slider = ScheduleSlider.Get())
        slider->onValueChanged.RemoveListener(_sliderListener);
}

void QelBindTimeLineSlider::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, OnDestroy);
    Unwire();
    QelBindMultiple::OnDestroy();
}

void QelBindTimeLineSlider::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (Values.size() < 3 || Values[0].IsNone() || Values[1].IsNone() || Values[2].IsNone())
        return;
    const std::optional<float> start = ToFloat(Values[0]);
    const std::optional<float> end = ToFloat(Values[1]);
    const std::optional<bool> autoPlay = ToBool(Values[2]);
    // All three values are converted before a field is written, so a bad one cannot leave a
    // half-updated section.
    if (!start || !end || !autoPlay) {
        engine::Log::Error("{}: the section ({}, {}, {}) is not start, end and autoplay; the bar stays as it is",
                           get_gameObject().get_name(), Values[0].Describe(), Values[1].Describe(), Values[2].Describe());
        return;
    }
    _startTime = *start;
    _endTime = *end;
    _isAutoPlay = *autoPlay;
    if (_isAutoPlay) {
        engine::Log::Info("自动播放了");
        if (_isEnd)
            SetSlider(0.95f);
        StartPlay();
        return;
    }
    engine::Log::Info("没有自动播放");
    // Pausing first makes _isPlaying false, so a slider change to 0 counts as a scrub and the pose
    // there is shown.
    Pause();
    SetSlider(0);
    _isEnd = false;
}

// Unlike PlayClicked, this does not read the slider: unless _isEnd is set, the director goes on
// from its own time.
void QelBindTimeLineSlider::StartPlay()
{
    QEL_HOTFIX(StartPlay);
    engine::PlayableDirector* director = TimelinePlayable.Get();
    if (_isEnd) {
        if (director)
            director->set_time(_startTime);
        _isEnd = false;
    }
    if (director)
        director->Play();
    ShowPlaying(true);
}

void QelBindTimeLineSlider::Pause()
{
    engine::Log::Info("暂停");
    if (engine::PlayableDirector* director = TimelinePlayable.Get()) {
        director->Pause();
        // Lines the director up with the position the bar shows; without a slider it stays where
        // it paused.
        if (const std::optional<float> at = Slider())
            director->set_time(TimeAt(*at));
    }
    ShowPlaying(false);
}

void QelBindTimeLineSlider::PlayClicked()
{
    engine::Log::Info("播放");
    engine::PlayableDirector* director = TimelinePlayable.Get();
    const std::optional<float> at = Slider();
    // When _isEnd is false this condition guarantees that at holds a value, so reading it below is
    // valid. The end wins over the slider's position.
    if (director && (_isEnd || at))
        director->set_time(_isEnd ? _startTime : TimeAt(*at));
    _isEnd = false;
    if (director)
        director->Play();
    ShowPlaying(true);
}

void QelBindTimeLineSlider::StopClicked()
{
    engine::PlayableDirector* director = TimelinePlayable.Get();
    if (director)
        director->Pause();
    // Makes the next play start at _startTime. The buttons are switched one by one below because
    // ShowPlaying would clear _isPlaying before the slider is reset.
    _isEnd = true;
    ShowButton(PlayButton, true);
    ShowButton(PauseButton, false);
    SetSlider(0); // still playing here, so the change is not taken as a scrub
    _isPlaying = false;
    if (director)
        director->set_time(_startTime);
}

void QelBindTimeLineSlider::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, Update);
    if (!_isPlaying)
        return;
    engine::PlayableDirector* director = TimelinePlayable.Get();
    if (!director)
        return;
    const double time = director->get_time();
    if (time > _endTime) {
        _isEnd = true;
        // The change to 1 comes back through SliderChanged, which calls EndReached to pause the
        // director and swap the buttons.
        SetSlider(1);
        return;
    }
    const double span = _endTime - _startTime;
    // For a section from 10 to 30, a time of 15 gives 5 / 20 = 0.25. An empty or reversed section
    // would divide by zero or run backwards, so it goes straight to 1.
    SetSlider(span > 0 ? static_cast<float>((time - _startTime) / span) : 1.f);
}

void QelBindTimeLineSlider::SliderChanged(float value)
{
    // While playing, changes come from Update, so moving the director here would feed its own time
    // back to it; just the end matters.
    if (_isPlaying) {
        if (value >= 1)
            EndReached();
        return;
    }
    if (value >= 1) {
        EndReached();
        return;
    }
    if (engine::PlayableDirector* director = TimelinePlayable.Get()) {
        director->set_time(TimeAt(value));
        StartRoutine(ShowPose());
    }
}

// The director has to play for a frame for the pose at the new time to appear. It is fetched again
// after the wait because it may be gone by then.
engine::Routine QelBindTimeLineSlider::ShowPose()
{
    if (engine::PlayableDirector* director = TimelinePlayable.Get())
        director->Play();
    co_await engine::NextFrame();
    if (engine::PlayableDirector* director = TimelinePlayable.Get())
        director->Pause();
}

void QelBindTimeLineSlider::EndReached()
{
    if (engine::PlayableDirector* director = TimelinePlayable.Get())
        director->Pause();
    _isEnd = true;
    ShowPlaying(false);
}

void QelBindTimeLineSlider::OnPointerDown(engine::PointerEventData&)
{
    // Clears _isPlaying before a drag moves the slider, so that its changes are taken as scrubs
    // and Update does not pull the slider back.
    Pause();
}

void QelBindTimeLineSlider::ShowPlaying(bool playing)
{
    ShowButton(PlayButton, !playing);
    ShowButton(PauseButton, playing);
    _isPlaying = playing;
}

void QelBindTimeLineSlider::SetSlider(float value)
{
    if (engine::Slider* slider = ScheduleSlider.Get())
        slider->set_value(value);
}

// Having no slider gives no value rather than 0, so callers can leave the director's time alone
// instead of jumping to the position for 0.
std::optional<float> QelBindTimeLineSlider::Slider() const
{
    const engine::Slider* slider = ScheduleSlider.Get();
    return slider ? std::optional<float>(slider->get_value()) : std::nullopt;
}

} // namespace qel
