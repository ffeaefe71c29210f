/*
 * Asks for the main camera anew in each Update, so a switch to another camera is followed without
 * any setup.
 */
#include "scene/MainCameraBillboard.h"

#include "engine/Transform.h"
#include "engine/ui/Camera.h"

namespace qel {

MainCameraBillboard::MainCameraBillboard()
{
    QEL_HOTFIX_CTOR(void());
}

void MainCameraBillboard::Update()
{
    QEL_HOTFIX_OVERRIDE(Component, Update);
    if (engine::Camera* main = engine::Camera::get_main())
        get_transform().LookAt(main->get_transform());
}

} // namespace qel
