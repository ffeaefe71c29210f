/*
 * Converts between angles in degrees and quaternions. QuaternionToEuler reads its matrix on the
 * assumption of the y, x, z product that EulerToQuaternion builds, so the two must change
 * together.
 */
#include "engine/EulerAngles.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace qel::engine {
namespace {

float Wrapped(float degrees)
{
    // fmod keeps the sign: -450 gives -90, then 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    // -0.00001 wraps to 360, which reads as 0.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace

Quaternion EulerToQuaternion(const Vector3& degrees)
{
    const Vector3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vector3(0, 1, 0)) * glm::angleAxis(r.x, Vector3(1, 0, 0)) *
           glm::angleAxis(r.z, Vector3(0, 0, 1));
}

Vector3 QuaternionToEuler(const Quaternion& rotation)
{
    // m[column][row] of R = Ry * Rx * Rz: row 1, column 2 is -sin x.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the value just past 1, where asin gives NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    Vector3 angles;
    angles.x = std::asin(sinX);
    // Near 90 degrees of pitch cos x nears zero, leaving both atan2 calls without usable
    // arguments.
    if (std::abs(sinX) < 0.99999f) {
        angles.y = std::atan2(m[2][0], m[2][2]);
        angles.z = std::atan2(m[0][1], m[1][1]);
    } else {
        angles.y = std::atan2(-m[0][2], m[0][0]);
        angles.z = 0;
    }
    const Vector3 d = glm::degrees(angles);
    return {Wrapped(d.x), Wrapped(d.y), Wrapped(d.z)};
}

} // namespace qel::engine
