// A player bar for the section [start, end] of a timeline, read from Paths[0] (start, seconds),
// Paths[1] (end) and Paths[2] (autoplay): the slider follows the director's time while playing
// (0 at start, 1 at end), play / pause / stop buttons drive it, and moving the slider while paused
// scrubs (the director plays one frame at the new time and pauses again). Passing the end, the
// stop button or the slider reaching 1 ends the section; play or autoplay then restart at start.
// A press on its own UI element pauses. A component; main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "binding/QelBindMultiple.h"
#include "engine/Routine.h"
#include "engine/media/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Slider.h"

namespace qel {

class QelBindTimeLineSlider : public QelBindMultiple, public engine::IPointerDownHandler {
    QEL_CLASS(QelBindTimeLineSlider, (QelBindMultiple),
              (TimelinePlayable, ScheduleSlider, PlayButton, PauseButton, StopButton, Start, Update, OnDestroy, UpdateView,
               StartPlay),
              (), ())
    QEL_HOTFIX_CLASS(QelBindTimeLineSlider, void())

    QelBindTimeLineSlider();

    engine::Ref<engine::PlayableDirector> TimelinePlayable;
    engine::Ref<engine::Slider> ScheduleSlider;
    engine::Ref<engine::Button> PlayButton;
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Button> StopButton;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void UpdateView() override;
    // Plays on from where the director is, or from start after the end.
    void StartPlay();
    void OnPointerDown(engine::PointerEventData& eventData) override;

    bool IsPlaying() const { return _isPlaying; }
    bool IsEnd() const { return _isEnd; }

private:
    void Pause();
    void PlayClicked();
    void StopClicked();
    void SliderChanged(float value);
    void EndReached();
    void ShowPlaying(bool playing);
    void SetSlider(float value);
    // The slider's value; none without a slider (the director's time is then left alone).
    std::optional<float> Slider() const;
    double TimeAt(float fraction) const { return _startTime + fraction * (_endTime - _startTime); }
    engine::Routine ShowPose();
    void Wire();
    void Unwire();

    float _startTime = 0;
    float _endTime = 1;
    bool _isAutoPlay = false;
    bool _isPlaying = false;
    bool _isEnd = false;
    std::uint64_t _playListener = 0;
    std::uint64_t _pauseListener = 0;
    std::uint64_t _stopListener = 0;
    std::uint64_t _sliderListener = 0;
};

} // namespace qel
