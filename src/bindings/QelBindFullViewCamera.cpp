/*
 * Moves a camera by mouse while the scripts have it unlocked. Start records the pose, UpdateView
 * sets _isCanOperate and may restore that pose, and Update runs CameraViewMove only while
 * unlocked. The moves share one transform and run one after another in a frame, so several held
 * buttons add up and Zoom, coming last, works on their result.
 */
#include "bindings/QelBindFullViewCamera.h"

#include <cmath>

#include "binding/BindConvert.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"

namespace qel {
namespace {

// Puts value back into [min, max] when it has reached or passed either end.
float Clamped(float value, float min, float max)
{
    if (value >= max)
        return max;
    if (value <= min)
        return min;
    return value;
}

bool Within(float value, float min, float max)
{
    return value >= min && value <= max;
}

} // namespace

QelBindFullViewCamera::QelBindFullViewCamera()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindFullViewCamera::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, Start);
    QelBindMultiple::Start();
    RecordOrignalPostion();
}

void QelBindFullViewCamera::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (Values.size() < 2 || Values[0].IsNone() || Values[1].IsNone())
        return;
    const std::optional<bool> reset = ToBool(Values[0]);
    const std::optional<bool> unlocked = ToBool(Values[1]);
    if (!reset || !unlocked) {
        engine::Log::Error("{0}: the free view needs two flags, not {1} and {2}", get_gameObject().get_name(),
                           Values[0].Describe(), Values[1].Describe());
        return;
    }
    _isCanOperate = *unlocked;
    engine::Log::Info("是否能懂");
    engine::Log::Info(_isCanOperate ? "True" : "False");
    // Tested apart from the lock, so a pass can reset the camera and leave it locked.
    if (*reset)
        ResetOrignalPostion();
}

void QelBindFullViewCamera::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, Update);
    if (_isCanOperate)
        CameraViewMove();
}

void QelBindFullViewCamera::RecordOrignalPostion()
{
    QEL_HOTFIX(RecordOrignalPostion);
    // Holds the world pose; until this has run, a reset would use the defaults, the origin with no
    // rotation.
    _mOriganalPostion = get_transform().get_position();
    _mOriganalRotation = get_transform().get_rotation();
}

void QelBindFullViewCamera::ResetOrignalPostion()
{
    QEL_HOTFIX(ResetOrignalPostion);
    get_transform().set_position(_mOriganalPostion);
    get_transform().set_rotation(_mOriganalRotation);
}

void QelBindFullViewCamera::CameraViewMove()
{
    QEL_HOTFIX(CameraViewMove);
    if (engine::Input::GetMouseButton(CameraRotate))
        CameraRotateFunction();
    if (engine::Input::GetMouseButton(CameraMove))
        CameraMoveFunction();
    if (engine::Input::GetMouseButton(CameraDirectionMoveCode))
        CameraDirectionMove();
    Zoom();
}

void QelBindFullViewCamera::CameraRotateFunction()
{
    QEL_HOTFIX(CameraRotateFunction);
    if (!ViewPoint) {
        engine::Log::Error("{0}: the free view has no ViewPoint to orbit", get_gameObject().GetPath());
        return;
    }
    const engine::Vector2 m = MouseMove() * sleeps;
    engine::Transform& t = get_transform();
    // Only the larger movement turns the camera in a frame, and a tie goes to the vertical one.
    // With sleeps at 5, a mouse movement of (0.4, -0.1) gives m = (2, -0.5), so the camera turns
    // by 2 about the world up axis.
    if (std::abs(m.x) > std::abs(m.y))
        t.RotateAround(ViewPoint->get_position(), {0, 1, 0}, m.x);
    else
        t.RotateAround(ViewPoint->get_position(), t.get_right(), -m.y);
}

void QelBindFullViewCamera::CameraMoveFunction()
{
    QEL_HOTFIX(CameraMoveFunction);
    engine::Transform& t = get_transform();
    const engine::Vector3 at = t.get_position();
    // Outside the range the mouse is ignored for this frame and the clamp below only brings the
    // camera back; on the bound itself it may still move.
    if (Within(at.x, Min_x, Max_x) && Within(at.y, Min_y, Max_y)) {
        const engine::Vector2 m = MouseMove() * Step();
        t.Translate(t.get_up() * m.y, engine::Space::World);
        t.Translate(t.get_right() * m.x, engine::Space::World);
    }
    engine::Vector3 moved = t.get_position();
    moved.x = Clamped(moved.x, Min_x, Max_x);
    moved.y = Clamped(moved.y, Min_y, Max_y);
    t.set_position(moved);
}

void QelBindFullViewCamera::CameraDirectionMove()
{
    QEL_HOTFIX(CameraDirectionMove);
    const engine::Vector2 m = MouseMove() * sleeps;
    // sleeps enters twice here, through m and through Step(). At 5 and a frame of 0.02 s, scale is
    // 0.02 and a mouse movement of 1 slides 5 x 0.02 = 0.1 units. x and y are not clamped here;
    // the next pan does that.
    const float scale = Step() * 0.2f;
    if (std::abs(m.x) > std::abs(m.y))
        get_transform().Translate({m.x * scale, 0, 0});
    else
        get_transform().Translate({0, m.y * scale, 0});
}

void QelBindFullViewCamera::Zoom()
{
    engine::Transform& t = get_transform();
    // The step follows the camera's own axis, so a tilted camera changes x and y too, while only z
    // is clamped.
    if (Within(t.get_position().z, Min_z, Max_z))
        t.Translate({0, 0, engine::Input::get_mouseScrollDelta().y * Step()});
    engine::Vector3 moved = t.get_position();
    moved.z = Clamped(moved.z, Min_z, Max_z);
    t.set_position(moved);
}

void QelBindFullViewCamera::CamereUpFunction()
{
    QEL_HOTFIX(CamereUpFunction);
    engine::Transform& t = get_transform();
    // The height is tested before the step, so with a step of 0.1 a camera at 14.95 reaches 15.05
    // and the next call sets it to 15.
    if (t.get_position().y < Max_y) {
        t.Translate({0, Step(), 0});
        return;
    }
    engine::Vector3 at = t.get_position();
    at.y = Max_y;
    t.set_position(at);
}

void QelBindFullViewCamera::CameraDownFunction()
{
    QEL_HOTFIX(CameraDownFunction);
    engine::Transform& t = get_transform();
    if (t.get_position().y > Min_y) {
        t.Translate({0, -Step(), 0});
        return;
    }
    engine::Vector3 at = t.get_position();
    at.y = Min_y;
    t.set_position(at);
}

engine::Vector2 QelBindFullViewCamera::MouseMove()
{
    return {engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")};
}

float QelBindFullViewCamera::Step() const
{
    return static_cast<float>(engine::Time::get_deltaTime()) * sleeps;
}

} // namespace qel
