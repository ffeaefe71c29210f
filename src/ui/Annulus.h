// A UI graphic that meshes a ring (or a disc) filled to a share of the full turn: the fill starts
// at one of four origins and runs clockwise or not, in segments of equal angle. Every segment maps
// the whole texture (the sprite's, or plain white without one). A component of a canvas tree;
// main thread.
#pragma once

#include <array>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "lua/HotfixSlot.h"

namespace qel {

class Annulus : public engine::Graphic {
public:
    enum class ShapeType { Annulus = 0, Circle = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(ShapeType, Annulus, Circle)
    enum class OriginType { Bottom = 0, Right = 1, Top = 2, Left = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(OriginType, Bottom, Right, Top, Left)

    QEL_CLASS(Annulus, (engine::Graphic),
              (m_image, shapeType, innerRadius, outerRadius, m_fillAmount, segments, m_originType, m_isClockwise,
               m_originRadian, get_fillAmount, set_fillAmount, get_image, set_image, get_originType, set_originType,
               get_isClockwise, set_isClockwise, OriginRadian, PointAt, Awake),
              (), ())
    QEL_HOTFIX_CLASS(Annulus, void())

    Annulus();

    // The start angle of an origin, in radians: angle 0 lies on the left, a quarter turn at the top.
    static float OriginRadian(OriginType origin);
    // The point at angle radians and distance radius from the centre.
    static engine::Vector2 PointAt(float radians, float radius);

    std::shared_ptr<engine::Sprite> m_image;
    ShapeType shapeType = ShapeType::Annulus;
    float innerRadius = 10;
    float outerRadius = 20;
    // Share of the full turn drawn, 0 to 1.
    float m_fillAmount = 0;
    // Segments of a full turn.
    int segments = 360;
    OriginType m_originType = OriginType::Bottom;
    bool m_isClockwise = true;
    // The fill's start angle; -1 until computed from the origin.
    float m_originRadian = -1;

    float get_fillAmount() const
    {
        QEL_HOTFIX(get_fillAmount);
        return m_fillAmount;
    }
    void set_fillAmount(float value);
    const std::shared_ptr<engine::Sprite>& get_image() const { return m_image; }
    void set_image(std::shared_ptr<engine::Sprite> value);
    OriginType get_originType() const
    {
        QEL_HOTFIX(get_originType);
        return m_originType;
    }
    void set_originType(OriginType value);
    bool get_isClockwise() const
    {
        QEL_HOTFIX(get_isClockwise);
        return m_isClockwise;
    }
    void set_isClockwise(bool value);

    std::shared_ptr<engine::Texture2D> get_mainTexture() const override;
    void Awake() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
    bool MeshOutdated() const override { return !(built_ == Settings()); }

private:
    struct MeshSettings {
        ShapeType shapeType;
        float innerRadius, outerRadius, fillAmount;
        int segments;
        float originRadian;
        bool isClockwise;
        bool operator==(const MeshSettings&) const = default;
    };
    MeshSettings Settings() const
    {
        return {shapeType, innerRadius, outerRadius, m_fillAmount, segments, m_originRadian, m_isClockwise};
    }
    void AddSegment(engine::VertexHelper& vh, const std::array<engine::Vector2, 4>& corners) const;

    // Texture coordinates of a segment's corners 0 to 3.
    std::array<engine::Vector2, 4> m_uvs{};
    MeshSettings built_{};
};

} // namespace qel
