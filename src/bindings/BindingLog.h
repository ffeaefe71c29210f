// The error lines the visual and control bindings share: a part the binding works on is missing
// from its object, or a value read from the table cannot be shown by it. Each names the object,
// and the second the field and the value, so that a content author can find the fault.
#pragma once

#include <string_view>

#include "binding/BindValue.h"
#include "engine/Component.h"

namespace qel {

// "<object>: <binding> has no <part> to work on"
void LogMissingPart(const engine::Component& binding, std::string_view part);
// "<object>:path:<path>: the value <v> is not <needed>; nothing is shown"
void LogNotShown(const engine::Component& binding, std::string_view path, const BindValue& value, std::string_view needed);

} // namespace qel
