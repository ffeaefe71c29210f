/*
 * Takes only the heading from a full LookAt, adds a half turn and zeroes the other two angles.
 */
#include "scene/LookAtCamera.h"

namespace qel {

LookAtCamera::LookAtCamera()
{
    QEL_HOTFIX_CTOR(void());
}

void LookAtCamera::Update()
{
    QEL_HOTFIX_OVERRIDE(Component, Update);
    if (!TargetCamera)
        return;
    engine::Transform& t = get_transform();
    t.LookAt(*TargetCamera);
    t.set_eulerAngles({0, t.get_eulerAngles().y + 180, 0});
}

} // namespace qel
