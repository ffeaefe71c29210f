/*
 * Builds the message for a changed handler list; the base class is initialised first, so the
 * message is formatted before the strings are moved.
 */
#include "script/CollectionModifiedError.h"

#include <fmt/format.h>

namespace qel {

CollectionModifiedError::CollectionModifiedError(std::string eventName, std::string objectPath)
    : std::logic_error(fmt::format("the handlers of event \"{}\" on \"{}\" were changed while they were being called",
                                   eventName, objectPath)),
      eventName_(std::move(eventName)), objectPath_(std::move(objectPath))
{
}

} // namespace qel
