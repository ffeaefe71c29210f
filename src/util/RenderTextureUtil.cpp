/*
 * Creates the texture on first request and shares ownership of that instance.
 */
#include "util/RenderTextureUtil.h"

namespace qel {

std::shared_ptr<engine::RenderTexture> RenderTextureUtil::RT()
{
    if (!_RT)
        _RT = std::make_shared<engine::RenderTexture>(1920, 1080, 8);
    return _RT;
}

} // namespace qel
