// The ring and disc meshes: how many segments a fill draws, where the first one starts, and that
// changes of the settings rebuild the mesh.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "ui/Annulus.h"

namespace qel {
namespace {

using engine::Vector2;

class AnnulusMesh : public ::testing::Test {
protected:
    // Can be called more than once in a test: each call makes a new object with the default
    // settings, so no case inherits the fill or shape of the one before.
    Annulus& Make()
    {
        auto& object = engine::GameObject::Create("Ring");
        object.AddComponent<engine::RectTransform>().sizeDelta = {40, 40};
        return object.AddComponent<Annulus>();
    }

    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
};

TEST_F(AnnulusMesh, AFillDrawsItsShareOfTheSegments)
{
    // The default is 360 segments, so a fill of 0.25 draws 90. A ring segment takes 4 vertices and
    // 6 indices (360 and 540), a disc segment 3 and 3 (270 and 270). A fill of 0.0001 gives 0.036
    // of a segment and draws nothing.
    const struct {
        Annulus::ShapeType shape;
        float fill;
        std::size_t vertices;
        std::size_t indices;
    } cases[] = {
        {Annulus::ShapeType::Annulus, 0.25f, 360, 90 * 6},
        {Annulus::ShapeType::Circle, 0.25f, 270, 90 * 3},
        {Annulus::ShapeType::Annulus, 1.0f, 360 * 4, 360 * 6},
        {Annulus::ShapeType::Annulus, 0.0001f, 0, 0},
        {Annulus::ShapeType::Circle, 0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        Annulus& ring = Make();
        ring.shapeType = c.shape;
        ring.set_fillAmount(c.fill);
        const auto& mesh = ring.GetMesh();
        EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.fill;
        EXPECT_EQ(mesh.indices.size(), c.indices) << c.fill;
    }
}

// The four vertices of a ring segment are outer start, outer end, inner end and inner start. The
// direction is not set here, so this also fixes clockwise as the default.
TEST_F(AnnulusMesh, TopClockwiseStartsAtTheTopAndTurnsRight)
{
    Annulus& ring = Make();
    ring.set_originType(Annulus::OriginType::Top);
    ring.set_fillAmount(0.25f);
    const auto& mesh = ring.GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 360u);
    EXPECT_NEAR(mesh.vertices[0].position.x, 0, 1e-4);
    EXPECT_NEAR(mesh.vertices[0].position.y, ring.outerRadius, 1e-4);
    EXPECT_NEAR(mesh.vertices[3].position.y, ring.innerRadius, 1e-4); // the ring's previous inner point
    EXPECT_GT(mesh.vertices[1].position.x, 0); // clockwise: to the right of the top
    // A quarter turn clockwise from the top ends on the right.
    const auto& lastInner = mesh.vertices[mesh.vertices.size() - 2];
    // Counted from the end, the last segment's inner end is second to last and its outer end third
    // to last: 358 and 357 of 360.
    EXPECT_NEAR(lastInner.position.x, ring.innerRadius, 1e-3);
    const auto& lastOuter = mesh.vertices[mesh.vertices.size() - 3];
    EXPECT_NEAR(lastOuter.position.x, ring.outerRadius, 1e-3);
    EXPECT_NEAR(lastOuter.position.y, 0, 1e-3);
    // Each segment maps the whole texture.
    EXPECT_EQ(mesh.vertices[0].uv0, (Vector2{0, 1}));
    // Vertex 2 lies diagonally opposite vertex 0 in the segment, and so do their texture corners.
    EXPECT_EQ(mesh.vertices[2].uv0, (Vector2{1, 0}));
}

TEST_F(AnnulusMesh, CounterclockwiseTurnsTheOtherWayAndTheDiscClosesAtTheCentre)
{
    Annulus& disc = Make();
    disc.shapeType = Annulus::ShapeType::Circle;
    disc.set_originType(Annulus::OriginType::Top);
    disc.set_isClockwise(false);
    disc.set_fillAmount(0.25f);
    const auto& mesh = disc.GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 270u);
    EXPECT_LT(mesh.vertices[1].position.x, 0);
    EXPECT_EQ(mesh.vertices[2].position, (engine::Vector3{0, 0, 0}));
    // Going counterclockwise, the end point lies left of the start. The order start, centre, end
    // keeps the triangle wound clockwise; start, end, centre would turn it over.
    EXPECT_EQ(mesh.indices[0], 0);
    EXPECT_EQ(mesh.indices[1], 2);
    EXPECT_EQ(mesh.indices[2], 1);
}

TEST_F(AnnulusMesh, OriginsStartWhereTheyAreNamed)
{
    const struct {
        Annulus::OriginType origin;
        Vector2 start;
    } cases[] = {
        {Annulus::OriginType::Bottom, {0, -20}},
        {Annulus::OriginType::Right, {20, 0}},
        {Annulus::OriginType::Top, {0, 20}},
        {Annulus::OriginType::Left, {-20, 0}},
    };
    for (const auto& c : cases) {
        // Needs no mesh, since both functions are static. The tolerance is there because a sine or
        // cosine that should be 0 comes out slightly off.
        const Vector2 p = Annulus::PointAt(Annulus::OriginRadian(c.origin), 20);
        EXPECT_NEAR(p.x, c.start.x, 1e-4) << static_cast<int>(c.origin);
        EXPECT_NEAR(p.y, c.start.y, 1e-4) << static_cast<int>(c.origin);
    }
}

TEST_F(AnnulusMesh, ChangingTheFillRebuildsTheMesh)
{
    Annulus& ring = Make();
    ring.set_fillAmount(0.5f);
    // Reading the mesh here makes sure that one was built before the next change, so an old mesh
    // that was kept would show up as 720 vertices.
    EXPECT_EQ(ring.GetMesh().vertices.size(), 180u * 4);
    ring.set_fillAmount(0.1f);
    EXPECT_EQ(ring.GetMesh().vertices.size(), 36u * 4);
    // Assigned directly, not through a setter as the fill is, and the next GetMesh must still
    // follow it: a tenth of 10 segments is 1, with 4 vertices.
    ring.segments = 10;
    EXPECT_EQ(ring.GetMesh().vertices.size(), 4u);
}

} // namespace
} // namespace qel
