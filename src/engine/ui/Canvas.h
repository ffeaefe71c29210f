// The root of a UI tree: how its rectangle is placed (over the screen, in front of a camera, or
// in the world), its scale factor (set by a canvas scaler) and its sorting order among canvases.
// A root canvas in screen space drives its own rect transform: it fills the screen, its size
// being the screen size divided by the scale factor, so that its children's world points are
// screen pixels (overlay) or points on the camera's plane. Needs a RectTransform. Main thread.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/Camera.h"

namespace qel::engine {

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

    QEL_CLASS(Canvas, (Component),
              (renderMode, worldCamera, planeDistance, sortingOrder, overrideSorting, get_scaleFactor, set_scaleFactor,
               get_isRootCanvas, get_rootCanvas),
              (), ())

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a camera-space canvas, and the event camera of a world-space one.
    Ref<Camera> worldCamera;
    // How far in front of its camera a camera-space canvas lies.
    float planeDistance = 100;
    int sortingOrder = 0;
    // A nested canvas sorts by its own order only with this set.
    bool overrideSorting = false;

    float get_scaleFactor() const { return scaleFactor_; }
    // Positive values only; others throw.
    void set_scaleFactor(float value);
    bool get_isRootCanvas() const;
    Canvas& get_rootCanvas();
    RectTransform& get_rectTransform() const;

    // Places a root screen-space canvas over the screen; other canvases are left alone.
    void UpdatePlacement();
    // The camera screen points are seen through: none for an overlay canvas.
    Camera* EventCamera() const;
    // The world point on this canvas's plane under a screen point; none when the view ray misses
    // the plane (a world-space canvas seen edge-on or from behind).
    std::optional<Vector3> ScreenToWorldPoint(Vector2 screen);
    // The same on a root canvas as it is placed now, without placing it first.
    std::optional<Vector3> PlanePoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(const Vector3& world);
    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { UpdatePlacement(); }

private:
    float scaleFactor_ = 1;
};

} // namespace qel::engine
