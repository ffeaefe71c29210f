// A player bar for a video: play, pause and restart buttons, a progress slider that follows the
// video and seeks it while pressed, the current and total time as "mm:ss", and a function of the
// table (FunctionName, fetched once when the bar starts) called when the video reaches its end.
// Each pass plays the video when Check() is true and pauses it otherwise. A component; main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "binding/QelBindBoolen.h"
#include "engine/Routine.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace qel {

class QelBindPlayMovie : public QelBindBoolen {
    QEL_CLASS(QelBindPlayMovie, (QelBindBoolen),
              (FunctionName, m_VideoPlayer, slider_Process, btn_Play, btn_Pause, btn_ReStart, txt_CurrentTime,
               txt_TotalTime, IsMouseClick, Start, Update, OnDestroy, UpdateView, Play, Pause, ReStart,
               SliderPointerDown, SliderPointerUp, FormatTime),
              (), ())
    QEL_HOTFIX_CLASS(QelBindPlayMovie, void())

    QelBindPlayMovie();

    // The function called, without arguments, when the video reaches its end.
    std::string FunctionName;
    engine::Ref<engine::VideoPlayer> m_VideoPlayer;
    engine::Ref<engine::Slider> slider_Process;
    engine::Ref<engine::Button> btn_Play;
    engine::Ref<engine::Button> btn_Pause;
    engine::Ref<engine::Button> btn_ReStart;
    engine::Ref<engine::Text> txt_CurrentTime;
    engine::Ref<engine::Text> txt_TotalTime;
    // Set while the slider is pressed and for 0.1 s after its release: the bar does not follow
    // the video then.
    bool IsMouseClick = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void DisposeHandling() override;
    void UpdateView() override;

    void Play();
    void Pause();
    // From the start.
    void ReStart();
    // The slider's press and release: the bar listens for them on the slider itself (through an
    // EventTrigger there, added when the slider has none).
    void SliderPointerDown();
    void SliderPointerUp();

    // Whole seconds (truncated) as "mm:ss", at least two digits each: 125.7 gives "02:05".
    static std::string FormatTime(double seconds);

private:
    void ShowPlaying(bool playing);
    void Wire();
    void WireSlider();
    void Unwire();
    double SliderTime() const;
    engine::Routine ClearMouseClick();

    lua::LuaFunction m_LuaFunction;
    std::uint64_t _playClick = 0, _pauseClick = 0, _restartClick = 0, _started = 0, _ended = 0;
    // The slider's trigger, and where in its entries the press and release listeners are.
    struct SliderListener {
        std::size_t entry = 0;
        std::uint64_t id = 0;
    };
    engine::Ref<engine::EventTrigger> _sliderTrigger;
    SliderListener _press, _release;
};

} // namespace qel
