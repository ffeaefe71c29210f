/*
 * Keeps its own running angle instead of reading it back, so x and z stay as Start found them.
 */
#include "scene/Rotate.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace qel {

void Rotate::Start()
{
    angle = get_transform().get_eulerAngles();
}

void Rotate::Update()
{
    angle.y += DegreesPerSecond * static_cast<float>(engine::Time::get_deltaTime());
    get_transform().set_eulerAngles(angle);
}

} // namespace qel
