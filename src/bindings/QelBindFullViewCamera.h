// Free viewing of the scene within a box, unlocked by the scripts: a pass with two values reads
// value [0] as "reset" (put the camera back where it was when it first became active) and value
// [1] as "unlocked". While unlocked, every frame: holding CameraRotate orbits ViewPoint (sideways
// mouse movement about the world up axis, vertical movement about the camera's own right axis),
// holding CameraMove pans in the camera's plane, holding CameraDirectionMoveCode slides along the
// camera's own x or y axis, and the scroll wheel moves along its own z. Pan and zoom act only
// inside the allowed ranges and clamp the camera back into them. Every movement scales with
// sleeps. Mouse buttons: 0 left, 1 right, 2 middle. A component on the camera's object; main thread.
#pragma once

#include "binding/QelBindMultiple.h"

namespace qel {

class QelBindFullViewCamera : public QelBindMultiple {
    QEL_CLASS(QelBindFullViewCamera, (QelBindMultiple),
              (sleeps, Min_x, Max_x, Min_z, Max_z, Min_y, Max_y, CameraRotate, CameraMove, CameraDirectionMoveCode,
               _mOriganalPostion, _mOriganalRotation, ViewPoint, _isCanOperate, Start, UpdateView, Update,
               RecordOrignalPostion, ResetOrignalPostion, CameraViewMove, CameraMoveFunction, CameraRotateFunction,
               CameraDirectionMove, CamereUpFunction, CameraDownFunction),
              (), ())
    QEL_HOTFIX_CLASS(QelBindFullViewCamera, void())

    QelBindFullViewCamera();

    float sleeps = 5;
    float Min_x = -78.5f, Max_x = 68.7f;
    float Min_z = -41.2f, Max_z = 52.6f;
    float Min_y = 0.5f, Max_y = 15;
    int CameraRotate = 1;
    int CameraMove = 2;
    int CameraDirectionMoveCode = 0;
    engine::Vector3 _mOriganalPostion{0, 0, 0};
    engine::Quaternion _mOriganalRotation{1, 0, 0, 0};
    engine::Ref<engine::Transform> ViewPoint;
    bool _isCanOperate = false;

    void Start() override;
    void UpdateView() override;
    void Update() override;

    void RecordOrignalPostion();
    void ResetOrignalPostion();
    // One frame of free viewing: orbit, pan and slide as their buttons are held, then zoom.
    void CameraViewMove();
    void CameraMoveFunction();
    void CameraRotateFunction();
    void CameraDirectionMove();
    // One frame's step up or down, for on-screen buttons; at the range's end the camera stays there.
    void CamereUpFunction();
    void CameraDownFunction();

private:
    void Zoom();
    // This frame's mouse movement on the "Mouse X" and "Mouse Y" axes.
    static engine::Vector2 MouseMove();
    float Step() const;
};

} // namespace qel
