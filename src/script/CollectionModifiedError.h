// Raised to the raiser of a per-object event when one of its handlers registered or unregistered
// under the same object and name while the handlers were being called. The change itself stays.
#pragma once

#include <stdexcept>
#include <string>

namespace qel {

class CollectionModifiedError : public std::logic_error {
public:
    CollectionModifiedError(std::string eventName, std::string objectPath);

    const std::string& EventName() const { return eventName_; }
    const std::string& ObjectPath() const { return objectPath_; }

private:
    std::string eventName_;
    std::string objectPath_;
};

} // namespace qel
