// The UI scale factor by which the drag bindings turn screen-pixel movements into canvas units:
// the scale factor of the first enabled root canvas that carries a canvas scaler, or 1 when
// there is none. Read on every drag event, so a changed screen shows at once. Main thread only.
#pragma once

namespace qel {

float UiScaleFactor();

} // namespace qel
