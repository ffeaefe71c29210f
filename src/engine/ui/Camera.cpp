/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen. The
 * screen conversions scale the viewport ones by the pixel size, and both directions rest on
 * HalfExtent, so they stay inverse to each other. Depth along the view is carried through as z.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"

namespace qel::engine {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

void Camera::OnEnable()
{
    Enabled().push_back(this);
}

void Camera::OnDisable()
{
    std::erase(Enabled(), this);
}

Camera* Camera::get_main()
{
    for (Camera* camera : Enabled())
        if (camera->get_gameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras()
{
    // Sorts a copy, because get_main depends on the list staying in enabling order. The stable
    // sort keeps that order among cameras of equal depth.
    std::vector<Camera*> cameras = Enabled();
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

int Camera::get_pixelWidth() const
{
    return targetTexture ? targetTexture->get_width() : Screen::get_width();
}

int Camera::get_pixelHeight() const
{
    return targetTexture ? targetTexture->get_height() : Screen::get_height();
}

float Camera::get_aspect() const
{
    // Cast before dividing, since int division would turn 1920 / 1080 into 1.
    return static_cast<float>(get_pixelWidth()) / static_cast<float>(get_pixelHeight());
}

Vector2 Camera::HalfExtent(float atDepth) const
{
    // A perspective view grows with depth: 60 degrees at depth 10 gives 10 * tan(30°), about 5.77.
    // An orthographic view has the same size at every depth.
    const float halfHeight =
        orthographic ? orthographicSize : atDepth * std::tan(glm::radians(fieldOfView) / 2);
    return {halfHeight * get_aspect(), halfHeight};
}

Vector3 Camera::Forward() const
{
    return get_transform().get_rotation() * Vector3{0, 0, 1};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Transform& t = get_transform();
    // Undoes position and rotation only; the transform's scale plays no part.
    const Vector3 local = glm::inverse(t.get_rotation()) * (world - t.get_position());
    const Vector2 half = HalfExtent(local.z);
    // Maps -half..half to 0..1: with an orthographicSize of 5, a point 2.5 above the centre gets y
    // = 0.75.
    return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    const Vector2 half = HalfExtent(viewport.z);
    const Vector3 local{(viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y, viewport.z};
    const Transform& t = get_transform();
    return t.get_position() + t.get_rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(get_pixelWidth()), v.y * static_cast<float>(get_pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(get_pixelWidth()), screen.y / static_cast<float>(get_pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const
{
    // The z passed in is not used; the ray starts on the near plane.
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic)
        return Ray(nearPoint, Forward());
    // In perspective each pixel has its own direction, found from the points under it on the near
    // and far planes. Orthographic rays all run parallel to Forward().
    return Ray(nearPoint, ScreenToWorldPoint({screen.x, screen.y, farClipPlane}) - nearPoint);
}

} // namespace qel::engine
