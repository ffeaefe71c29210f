// The one Euler-angle convention of the player: degrees, applied z first, then x, then y, so that
// y is the heading about the up axis, x the pitch and z the roll. Transforms, scripts and content
// files all read and write rotations this way.
#pragma once

#include "engine/Math.h"

namespace qel::engine {

Quaternion EulerToQuaternion(const Vector3& degrees);
// Each angle in [0, 360); x comes back in [0, 90] or [270, 360). A rotation pointing straight up
// or down reads back with z = 0 and the whole heading in y.
Vector3 QuaternionToEuler(const Quaternion& rotation);

} // namespace qel::engine
