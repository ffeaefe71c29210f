#include "util/RawImageHelper.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/ui/RawImage.h"
#include "util/RenderTextureUtil.h"

namespace qel {

void RawImageHelper::Start()
{
    auto* image = GetComponent<engine::RawImage>();
    if (!image)
        throw std::logic_error("RawImageHelper on '" + get_gameObject().GetPath() + "' needs a RawImage beside it");
    image->renderTexture = RenderTextureUtil::RT();
}

} // namespace qel
