// Plays sounds on named events: every element of AudioList plays its clip on this object's audio
// source when the one-text event named by its MessageName is raised (with the name as argument),
// and StopPlayPath stops it. The fetched function hears true when a clip starts and false when it
// is stopped or has been over for half a second. The waits run on game time. A component; main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/QelBindFunction.h"
#include "bindings/AudioElement.h"
#include "engine/Routine.h"
#include "engine/media/AudioSource.h"

namespace qel {

class QelBindAudioPlayer : public QelBindFunction {
    QEL_CLASS(QelBindAudioPlayer, (QelBindFunction),
              (AudioList, StopPlayPath, Awake, OnDestroy, UpdateView, OnAudioEvent, OnStopEvent), (), ())
    QEL_HOTFIX_CLASS(QelBindAudioPlayer, void())

    QelBindAudioPlayer();

    std::vector<AudioElement> AudioList;
    // The event that stops the sound.
    std::string StopPlayPath;

    void Awake() override;
    void OnDestroy() override;
    void UpdateView() override;

    // The handler of the elements' events: plays every element of that name, in list order, so
    // the last one is what is heard.
    void OnAudioEvent(const std::string& name);
    // The handler of StopPlayPath.
    void OnStopEvent(const std::string& name);

private:
    void Play(const AudioElement& element);
    engine::Routine WaitDestroy(std::shared_ptr<engine::AudioClip> clip);
    void CallFunction(bool playing) const;
    // Each distinct name once: two elements of one name are both played by one handler call.
    std::vector<std::string> EventNames() const;

    // The source that played last; none before the first sound.
    engine::Ref<engine::AudioSource> _source;
    std::vector<std::string> _listening;
};

} // namespace qel
