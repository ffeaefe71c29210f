#include "engine/ui/EventTrigger.h"

namespace qel::engine {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType kind)
{
    triggers.push_back(Entry{kind, {}});
    return triggers.back();
}

void EventTrigger::Run(EventTriggerType kind, PointerEventData& eventData)
{
    // A copy: a listener may add entries, which would move the vector's elements.
    const std::vector<Entry> entries = triggers;
    for (const Entry& entry : entries)
        if (entry.eventID == kind)
            entry.callback.Invoke(eventData);
}

} // namespace qel::engine
