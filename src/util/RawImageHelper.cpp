/*
 * Connects a raw image to the shared render texture, and throws when there is no image beside it.
 */
#include "util/RawImageHelper.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/ui/RawImage.h"
#include "util/RenderTextureUtil.h"

namespace qel {

RawImageHelper::RawImageHelper()
{
    QEL_HOTFIX_CTOR(void());
}

void RawImageHelper::Start()
{
    QEL_HOTFIX_OVERRIDE(Component, Start);
    auto* image = GetComponent<engine::RawImage>();
    if (!image)
        throw std::logic_error("RawImageHelper on '" + get_gameObject().GetPath() + "' needs a RawImage beside it");
    // RT() makes the texture if nobody has asked for it yet, so start order does not matter.
    image->renderTexture = RenderTextureUtil::RT();
}

} // namespace qel
