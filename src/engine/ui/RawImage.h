// A graphic that draws a texture (or a render texture's stand-in) as it is, over a chosen part
// of it (uvRect, 0..1 of the texture). Main thread.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/RenderTexture.h"

namespace qel::engine {

class RawImage : public Graphic {
    QEL_CLASS(RawImage, (Graphic), (texture, renderTexture, uvRect), (), ())

    std::shared_ptr<Texture2D> texture;
    // A camera's target shown by this image; its pixels are plain data headless.
    std::shared_ptr<RenderTexture> renderTexture;
    Rect uvRect{0, 0, 1, 1};

    std::shared_ptr<Texture2D> get_mainTexture() const override
    {
        return texture ? texture : Texture2D::whiteTexture();
    }
    float get_preferredWidth() const override { return texture ? static_cast<float>(texture->get_width()) : 0; }
    float get_preferredHeight() const override { return texture ? static_cast<float>(texture->get_height()) : 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override { AddQuad(vh, get_rectTransform().get_rect(), uvRect); }
};

} // namespace qel::engine
