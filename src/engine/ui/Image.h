// A graphic that draws a sprite (or plain colour without one), whole or filled to a share of
// its rect (horizontal, vertical or radial fill), and that can refuse pointer hits on the
// sprite's transparent pixels: a hit counts only where the sprite's alpha is at least
// alphaHitTestMinimumThreshold (0 turns the test off). Sprites carry no borders, so sliced and
// tiled images draw as simple ones. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace qel::engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Simple, Sliced, Tiled, Filled)
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

    QEL_CLASS(Image, (Graphic),
              (sprite, type, preserveAspect, fillMethod, fillAmount, fillClockwise, fillOrigin,
               alphaHitTestMinimumThreshold, SetNativeSize),
              (), ())

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    // The share drawn when filled, 0 to 1 (values outside are clamped when drawn).
    float fillAmount = 1;
    bool fillClockwise = true;
    // Where the fill starts. Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
    // radial 360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float alphaHitTestMinimumThreshold = 0;

    std::shared_ptr<Texture2D> get_mainTexture() const override;
    // The sprite's size in pixels, 0 without a sprite.
    float get_preferredWidth() const override;
    float get_preferredHeight() const override;
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();
    bool IsRaycastLocationValid(Vector2 local) const override;
    HitSettings GetHitSettings() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshOutdated() const override { return !(built_ == Settings()); }

private:
    struct MeshSettings {
        const Sprite* sprite;
        Type type;
        FillMethod fillMethod;
        float fillAmount;
        bool fillClockwise;
        int fillOrigin;
        bool operator==(const MeshSettings&) const = default;
    };
    MeshSettings Settings() const { return {sprite.get(), type, fillMethod, fillAmount, fillClockwise, fillOrigin}; }

    void AddLinearFill(VertexHelper& vh, const Rect& area, float amount) const;
    void AddRadialFill(VertexHelper& vh, const Rect& area, float amount) const;

    std::optional<MeshSettings> built_;
};

} // namespace qel::engine
