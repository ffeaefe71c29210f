// The gradient over a graphic's quad: which colour lands on which edge for an angle, and that the
// vertex colour is multiplied in.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Color32.h"
#include "engine/ui/Image.h"
#include "ui/Matrix2x3.h"
#include "ui/UIGradient.h"

namespace qel {
namespace {

using engine::Color;
using engine::Color32;

// Builds an image of 100 by 50 with a red to blue gradient on the same object, then reads the
// colours back from the finished mesh. The rect is centred on its origin, so the corners tested
// are at x = -50 or 50 and y = -25 or 25.
class Gradient : public ::testing::Test {
protected:
    Gradient()
    {
        auto& object = engine::GameObject::Create("Tinted");
        object.AddComponent<engine::RectTransform>().sizeDelta = {100, 50};
        image = &object.AddComponent<engine::Image>();
        gradient = &object.AddComponent<UIGradient>();
        gradient->Color1 = {1, 0, 0, 1};
        gradient->Color2 = {0, 0, 1, 1};
    }

    // The colour of the mesh vertex nearest to (x, y) in the rect's local space.
    Color32 ColourAt(float x, float y)
    {
        const auto& mesh = image->GetMesh();
        // Positions are compared with a small tolerance, and the first match is returned.
        for (const auto& v : mesh.vertices)
            if (std::abs(v.position.x - x) < 1e-3 && std::abs(v.position.y - y) < 1e-3)
                return v.color;
        // Records the failure without stopping the test; the default colour returned next only
        // satisfies the signature.
        ADD_FAILURE() << "no vertex at " << x << ", " << y;
        return {};
    }

    // Members are built before the constructor body, so the runtime exists when the body creates
    // its object.
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    engine::Image* image = nullptr;
    UIGradient* gradient = nullptr;
};

TEST_F(Gradient, AngleZeroRunsFromColor2AtTheBottomToColor1AtTheTop)
{
    gradient->Angle = 0;
    // Marks the mesh for rebuilding, so that the colours read below come from the angle just set.
    image->SetVerticesDirty();
    EXPECT_EQ(ColourAt(-50, 25), Color32::From({1, 0, 0, 1}));
    EXPECT_EQ(ColourAt(50, 25), Color32::From({1, 0, 0, 1}));
    EXPECT_EQ(ColourAt(-50, -25), Color32::From({0, 0, 1, 1}));
    EXPECT_EQ(ColourAt(50, -25), Color32::From({0, 0, 1, 1}));
}

TEST_F(Gradient, TheMiddleIsTheEvenBlend)
{
    // The blend factor over the rect, then a vertex at the centre.
    const Matrix2x3 m = Matrix2x3::Gradient(image->get_rectTransform().get_rect(), 0, 1);
    // The y of the product is the blend factor, here (y + 25) / 50: 0 at the bottom gives Color2,
    // 1 at the top gives Color1, and x has no influence.
    EXPECT_NEAR((m * engine::Vector2{0, 0}).y, 0.5f, 1e-6);
    EXPECT_NEAR((m * engine::Vector2{-50, 25}).y, 1.0f, 1e-6);
    EXPECT_NEAR((m * engine::Vector2{50, -25}).y, 0.0f, 1e-6);
    engine::VertexHelper vh;
    // A white vertex leaves the gradient colour unchanged when multiplied, so the result is the
    // pure blend of half red and half blue.
    vh.AddVert({{0, 0, 0}, Color32{255, 255, 255, 255}, {0, 0}});
    gradient->Angle = 0;
    gradient->ModifyMesh(vh);
    EXPECT_EQ(vh.Mesh().vertices[0].color, Color32::From({0.5f, 0, 0.5f, 1}));
}

TEST_F(Gradient, TheDefaultAngleRunsFromColor1OnTheLeftToColor2OnTheRight)
{
    image->SetVerticesDirty();
    EXPECT_EQ(ColourAt(-50, 25), Color32::From({1, 0, 0, 1}));
    EXPECT_EQ(ColourAt(-50, -25), Color32::From({1, 0, 0, 1}));
    EXPECT_EQ(ColourAt(50, 25), Color32::From({0, 0, 1, 1}));
}

TEST_F(Gradient, TheVertexColourIsMultipliedInAndADisabledEffectLeavesIt)
{
    gradient->Angle = 0;
    image->color = {0.5f, 1, 1, 1};
    // Red is 0.5 * 1, while green and blue are 1 * 0 because Color1 is pure red at the top edge.
    EXPECT_EQ(ColourAt(-50, 25), Color32::From({0.5f, 0, 0, 1}));
    gradient->set_enabled(false);
    EXPECT_EQ(ColourAt(-50, 25), Color32::From({0.5f, 1, 1, 1}));
}

} // namespace
} // namespace qel
