/*
 * Listens for named events from waking to destruction and plays the matching clips through a
 * single audio source. Each start replaces the pending wait of the sound before it, and that wait
 * later stops the source and reports the end to the script function. A stop event takes the same
 * closing steps early.
 */
#include "bindings/QelBindAudioPlayer.h"

#include <algorithm>
#include <cstddef>

#include "engine/Log.h"
#include "script/EventManager.h"

namespace qel {

QelBindAudioPlayer::QelBindAudioPlayer()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindAudioPlayer::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Awake);
    QelBindFunction::Awake();
    // The names are kept as registered, so OnDestroy removes exactly these even if AudioList has
    // changed since.
    _listening = EventNames();
    for (const std::string& name : _listening)
        EventManager::RegisterEvent(name, Handler(*this, &QelBindAudioPlayer::OnAudioEvent));
    if (!StopPlayPath.empty())
        EventManager::RegisterEvent(StopPlayPath, Handler(*this, &QelBindAudioPlayer::OnStopEvent));
}

void QelBindAudioPlayer::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnDestroy);
    QelBindFunction::OnDestroy();
    for (const std::string& name : _listening)
        EventManager::UnRegisterEvent(name, Handler(*this, &QelBindAudioPlayer::OnAudioEvent));
    if (!StopPlayPath.empty())
        EventManager::UnRegisterEvent(StopPlayPath, Handler(*this, &QelBindAudioPlayer::OnStopEvent));
    _listening.clear();
}

void QelBindAudioPlayer::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

std::vector<std::string> QelBindAudioPlayer::EventNames() const
{
    std::vector<std::string> names;
    // Elements without a name are left out. Names "a", "b", "a" give "a", "b"; registering "a"
    // twice could play its elements twice for one event.
    for (const AudioElement& element : AudioList)
        if (!element.MessageName.empty() && std::ranges::find(names, element.MessageName) == names.end())
            names.push_back(element.MessageName);
    return names;
}

void QelBindAudioPlayer::OnAudioEvent(const std::string& name)
{
    QEL_HOTFIX(OnAudioEvent, name);
    // Play calls into the script, which may change AudioList. The index and the size read anew at
    // each step keep the loop valid where iterators might not be.
    for (std::size_t i = 0; i < AudioList.size(); ++i)
        if (AudioList[i].MessageName == name)
            Play(AudioList[i]);
}

void QelBindAudioPlayer::Play(const AudioElement& element)
{
    // An element without a clip is passed over, and the sound already playing goes on.
    if (!element.Clip)
        return;
    engine::AudioSource* source = get_gameObject().GetComponent<engine::AudioSource>();
    if (!source)
        source = &get_gameObject().AddComponent<engine::AudioSource>();
    _source = *source;
    source->pitch = 1;
    source->volume = element.Volume;
    source->clip = element.Clip;
    // The wait of the previous sound has to go first, or it would stop the new clip partway. The
    // replaced sound gets no false of its own: two quick starts are heard as true, true, false.
    StopRoutine("WaitDestroy");
    StartRoutine("WaitDestroy", WaitDestroy(element.Clip));
    source->Play();
    CallFunction(true);
}

// The clip is taken by value so that the routine keeps it alive while suspended, even if its
// element is removed from AudioList.
engine::Routine QelBindAudioPlayer::WaitDestroy(std::shared_ptr<engine::AudioClip> clip)
{
    engine::Log::Info("{}", clip->get_name());
    // A clip of 2 seconds is stopped and reported after 2.5.
    co_await engine::WaitSeconds(clip->Seconds() + 0.5);
    // The source may have been destroyed during the wait; the function still hears false.
    if (engine::AudioSource* source = _source.Get())
        source->Stop();
    engine::Log::Info("Stop{}", clip->get_name());
    CallFunction(false);
}

void QelBindAudioPlayer::OnStopEvent(const std::string& name)
{
    QEL_HOTFIX(OnStopEvent, name);
    engine::AudioSource* source = _source.Get();
    if (!source)
        return;
    source->Stop();
    // Ends the pending wait, which would otherwise report false a second time.
    StopAllRoutines();
    CallFunction(false);
}

void QelBindAudioPlayer::CallFunction(bool playing) const
{
    if (HasFunction())
        Function().Call(playing);
}

} // namespace qel
