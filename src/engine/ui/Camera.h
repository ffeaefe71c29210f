// A viewpoint on the scene: perspective (field of view) or orthographic (half height), with the
// conversions between world points and screen pixels that input, UI and physics need. The camera
// looks along its transform's +z, with +x to the right and +y up on the screen; screen pixels
// count from the lower-left corner, and a screen point's z is its depth along the view. It draws
// to the screen, or to its target texture whose size then replaces the screen's. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Ray.h"
#include "engine/ui/RenderTexture.h"

namespace qel::engine {

class Camera : public Component {
    QEL_CLASS(Camera, (Component),
              (fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane, depth, cullingMask,
               backgroundColor, targetTexture, get_main, get_allCamerasCount, get_pixelWidth, get_pixelHeight,
               get_aspect, WorldToScreenPoint, ScreenToWorldPoint, WorldToViewportPoint, ViewportToWorldPoint,
               ScreenPointToRay),
              (), ())

    // The vertical field of view in degrees.
    float fieldOfView = 60;
    bool orthographic = false;
    // Half the height of the view in world units, when orthographic.
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Cameras draw in ascending depth: a higher one draws on top.
    float depth = 0;
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera whose object is tagged "MainCamera"; null when there is none.
    static Camera* get_main();
    // Every enabled camera, in ascending depth.
    static std::vector<Camera*> AllCameras();
    static int get_allCamerasCount() { return static_cast<int>(AllCameras().size()); }

    int get_pixelWidth() const;
    int get_pixelHeight() const;
    float get_aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // screen.z is the depth along the view at which the world point lies.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points run from (0, 0) at the lower left to (1, 1) at the upper right.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point, for ray casts into the scene.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Vector3 Forward() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at the given depth.
    Vector2 HalfExtent(float atDepth) const;
};

} // namespace qel::engine
