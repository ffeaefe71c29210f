#include "scene/MainCameraBillboard.h"

#include "engine/Transform.h"
#include "engine/ui/Camera.h"

namespace qel {

void MainCameraBillboard::Update()
{
    if (engine::Camera* main = engine::Camera::get_main())
        get_transform().LookAt(main->get_transform());
}

} // namespace qel
