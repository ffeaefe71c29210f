/*
 * Undoes a group's hub registrations by walking its own record of them, then empties that record.
 */
#include "content/EventGroup.h"

namespace qel {

void EventGroup::RemoveAllListener()
{
    for (auto& [eventId, list] : _cachedListener) {
        for (const auto& listener : list)
            EventLoadManager::RemoveListener(eventId, listener);
        list.clear();
    }
    _cachedListener.clear();
}

} // namespace qel
