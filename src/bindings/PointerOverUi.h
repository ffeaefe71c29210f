// Whether the pointer is over a UI element, as the current event system last found it; false
// without an event system. Main thread only.
#pragma once

namespace qel {

bool PointerOverUi();

} // namespace qel
