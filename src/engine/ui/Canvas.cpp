/*
 * Places root canvases so that they cover the screen or fill a camera's view, and converts between
 * screen pixels and points on the canvas plane. Nested canvases are not placed; conversions go to
 * the outermost canvas. EventCamera decides which case applies: without a camera, world units are
 * pixels. Placement is computed on enabling, on a scale change and again before each conversion.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Screen.h"

namespace qel::engine {
namespace {

std::vector<Canvas*>& EnabledList()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

} // namespace

const std::vector<Canvas*>& Canvas::Enabled()
{
    return EnabledList();
}

void Canvas::Awake()
{
    // Called only for its check, so an object without a RectTransform fails on waking rather than
    // at a later use.
    get_rectTransform();
}

void Canvas::OnEnable()
{
    EnabledList().push_back(this);
    UpdatePlacement();
}

void Canvas::OnDisable()
{
    std::erase(EnabledList(), this);
}

RectTransform& Canvas::get_rectTransform() const
{
    auto* rect = dynamic_cast<RectTransform*>(&get_transform());
    if (!rect)
        throw std::logic_error(fmt::format("the Canvas on '{}' needs a RectTransform", get_gameObject().GetPath()));
    return *rect;
}

void Canvas::set_scaleFactor(float value)
{
    // Negated so that NaN is refused along with 0 and negatives; UpdatePlacement divides by this
    // value.
    if (!(value > 0))
        throw std::invalid_argument(fmt::format("a canvas scale factor must be positive, not {}", value));
    scaleFactor_ = value;
    UpdatePlacement();
}

bool Canvas::get_isRootCanvas() const
{
    for (GameObject* go = get_gameObject().Parent(); go; go = go->Parent())
        if (go->GetComponent<Canvas>())
            return false;
    return true;
}

Canvas& Canvas::get_rootCanvas()
{
    Canvas* root = this;
    // Keeps overwriting root on the way up, so the outermost canvas wins, even past parents that
    // have none.
    for (GameObject* go = get_gameObject().Parent(); go; go = go->Parent())
        if (auto* canvas = go->GetComponent<Canvas>())
            root = canvas;
    return *root;
}

Camera* Canvas::EventCamera() const
{
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    if (Camera* camera = worldCamera.Get())
        return camera;
    // A camera-space canvas without a camera yields null and is then treated like an overlay; only
    // a world-space one falls back to the main camera.
    return renderMode == RenderMode::WorldSpace ? Camera::get_main() : nullptr;
}

void Canvas::UpdatePlacement()
{
    if (renderMode == RenderMode::WorldSpace || !get_isRootCanvas())
        return;
    RectTransform& rect = get_rectTransform();
    const Vector2 screen{static_cast<float>(Screen::get_width()), static_cast<float>(Screen::get_height())};
    // The size shrinks as the scale grows, so the canvas still covers the screen: 1920x1080 at
    // scale 2 is 960x540 units, drawn at localScale 2.
    rect.rootSize = screen / scaleFactor_;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    Camera* camera = EventCamera();
    if (!camera) {
        rect.localRotation = Quaternion{1, 0, 0, 0};
        rect.localScale = Vector3(scaleFactor_);
        // The pivot is the middle, so the position is the centre of the screen.
        rect.set_position({screen / 2.0f, 0});
        return;
    }
    // Fill the camera's view at the plane distance: the view's world height spans the canvas.
    const Vector3 centre = camera->ScreenToWorldPoint({screen / 2.0f, planeDistance});
    const Vector3 top = camera->ScreenToWorldPoint({screen.x / 2, screen.y, planeDistance});
    // Centre to top is half the view's height, hence the 2. An orthographicSize of 5 on 1080
    // pixels gives 10 / 1080, about 0.0093 world units per pixel.
    const float worldPerPixel = glm::length(top - centre) * 2 / screen.y;
    rect.set_rotation(camera->get_transform().get_rotation());
    rect.localScale = Vector3(worldPerPixel * scaleFactor_);
    rect.set_position(centre);
}

std::optional<Vector3> Canvas::ScreenToWorldPoint(Vector2 screen)
{
    Canvas& root = get_rootCanvas();
    // Placed afresh because the screen size or the camera may have changed since the last
    // placement.
    root.UpdatePlacement();
    return root.PlanePoint(screen);
}

std::optional<Vector3> Canvas::PlanePoint(Vector2 screen) const
{
    Camera* camera = EventCamera();
    if (!camera)
        return Vector3{screen, 0};
    const Ray ray = camera->ScreenPointToRay({screen, 0});
    const Transform& plane = get_transform();
    const Vector3 normal = plane.get_rotation() * Vector3{0, 0, 1};
    const float facing = glm::dot(ray.direction, normal);
    // The ray runs almost parallel to the plane, so the division below would blow up.
    if (std::abs(facing) < 1e-6f)
        return std::nullopt;
    // Works from either side of the canvas, since both dot products change sign together. A
    // negative result means the plane lies behind the ray's origin.
    const float distance = glm::dot(plane.get_position() - ray.origin, normal) / facing;
    if (distance < 0)
        return std::nullopt;
    return ray.GetPoint(distance);
}

Vector2 Canvas::WorldToScreenPoint(const Vector3& world)
{
    Canvas& root = get_rootCanvas();
    root.UpdatePlacement();
    if (Camera* camera = root.EventCamera())
        return Vector2(camera->WorldToScreenPoint(world));
    return Vector2(world);
}

} // namespace qel::engine
