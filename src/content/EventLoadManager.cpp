/*
 * Delivers messages to listeners kept in static lists by event id, either at once or from a queue.
 * Sending walks one list; posting stores the message with the current frame number, and Update
 * later hands it to SendMessage. Both walks go backwards by index, because the callbacks may
 * change the containers under them.
 */
#include "content/EventLoadManager.h"

#include <algorithm>

#include "engine/Time.h"

namespace qel {

void EventLoadManager::PostWrapper::OnRelease()
{
    PostFrame = 0;
    EventID = 0;
    Message.reset();
}

void EventLoadManager::AddListener(int eventId, const EventListener& listener)
{
    auto& list = _listeners[eventId];
    if (std::ranges::find(list, listener) == list.end())
        list.push_back(listener);
}

void EventLoadManager::RemoveListener(int eventId, const EventListener& listener)
{
    auto found = _listeners.find(eventId);
    if (found == _listeners.end())
        return;
    auto& list = found->second;
    if (auto it = std::ranges::find(list, listener); it != list.end())
        list.erase(it);
}

void EventLoadManager::SendMessage(int eventId, const IEventMessage& message)
{
    auto found = _listeners.find(eventId);
    if (found == _listeners.end())
        return;
    // Walk by index from the end, looking the list up again each time: a listener may remove
    // itself (or others) and send further messages while it runs.
    for (std::size_t i = found->second.size(); i-- > 0;) {
        found = _listeners.find(eventId);
        if (found == _listeners.end())
            return;
        // The list shrank during an earlier call. With three listeners, if the one at index 2
        // removes itself and index 1, index 1 is skipped here and index 0 is still called.
        if (i >= found->second.size())
            continue;
        // The copied shared pointer keeps the function alive if the listener removes itself while
        // it runs.
        const EventListener listener = found->second[i];
        (*listener)(message);
    }
}

void EventLoadManager::PostMessage(std::shared_ptr<const IEventMessage> message)
{
    // The id is read first, because the next line moves the pointer away.
    const int id = EventIdOf(typeid(*message));
    PostMessage(id, std::move(message));
}

void EventLoadManager::PostMessage(int eventId, std::shared_ptr<const IEventMessage> message)
{
    _postWrappers.push_back({engine::Time::get_frameCount(), eventId, std::move(message)});
}

void EventLoadManager::Update()
{
    const auto frame = engine::Time::get_frameCount();
    for (std::size_t i = _postWrappers.size(); i-- > 0;) {
        // A message posted in frame 10 goes out in frame 11 at the earliest, so one posted by a
        // listener during this walk stays queued.
        if (i >= _postWrappers.size() || _postWrappers[i].PostFrame >= frame)
            continue;
        // Taken out of the queue before sending, so that a listener calling Update again cannot
        // deliver it twice.
        PostWrapper wrapper = std::move(_postWrappers[i]);
        _postWrappers.erase(_postWrappers.begin() + static_cast<std::ptrdiff_t>(i));
        SendMessage(wrapper.EventID, *wrapper.Message);
        wrapper.OnRelease();
    }
}

void EventLoadManager::ClearListeners()
{
    for (auto& [id, list] : _listeners)
        list.clear();
    _listeners.clear();
}

int EventLoadManager::GetAllListenerCount()
{
    std::size_t count = 0;
    for (const auto& [id, list] : _listeners)
        count += list.size();
    return static_cast<int>(count);
}

} // namespace qel
