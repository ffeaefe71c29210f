/*
 * Checks data holders of the media module directly, without a Runtime: values are set, read back,
 * and bad input is expected to throw. The shape test compares exact overlap with the looser test
 * on bounds. Lightmap settings are static and outlast a test, so that test empties them when it is
 * done.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/media/ColliderShape.h"
#include "engine/media/LightmapSettings.h"
#include "engine/media/Material.h"
#include "engine/media/TerrainData.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Texture2D.h"

using namespace qel::engine;

TEST(Material, KeepsNamedTexturesOnlyOfTextureKinds)
{
    Material skin("Skin", "Lit");
    auto picture = std::make_shared<Texture2D>("skin", 4, 4);
    skin.set_mainTexture(picture);
    // The main texture is an ordinary named entry, stored under "mainTexture".
    EXPECT_EQ(skin.GetTexture("mainTexture"), picture);
    skin.SetTexture("bump", std::make_shared<Texture2D>("bump", 2, 2));
    // Names come back sorted: "bump" was set last but is listed first.
    EXPECT_EQ(skin.GetTexturePropertyNames(), (std::vector<std::string>{"bump", "mainTexture"}));
    EXPECT_THROW(skin.SetTexture("bump", std::make_shared<Material>("m", "s")), std::invalid_argument);
    // Setting null removes the entry instead of keeping an empty one.
    skin.SetTexture("bump", nullptr);
    EXPECT_FALSE(skin.HasTexture("bump"));
}

TEST(TerrainData, HeightsAreBlocksOfTheHeightmap)
{
    TerrainData data;
    data.set_heightmapResolution(5);
    // The arguments are x, y, width and height, with the values row by row: 0.25 and 0.5 go to y =
    // 2, 0.75 and 2.0 to y = 3.
    data.SetHeights(1, 2, 2, 2, {0.25f, 0.5f, 0.75f, 2.0f});
    EXPECT_EQ(data.GetHeight(1, 2), 0.25f);
    EXPECT_EQ(data.GetHeight(2, 3), 1.0f); // clamped
    EXPECT_EQ(data.GetHeights(0, 2, 3, 1), (std::vector<float>{0, 0.25f, 0.5f}));
    // Columns 4 and 5 are asked for, but a resolution of 5 ends at column 4.
    EXPECT_THROW(data.GetHeights(4, 4, 2, 1), std::out_of_range);
    // A block of 2 by 2 needs four values, not one.
    EXPECT_THROW(data.SetHeights(0, 0, 2, 2, {1}), std::invalid_argument);
    // A new resolution discards the old heights, and the grid starts again at zero.
    data.set_heightmapResolution(3);
    EXPECT_EQ(data.GetHeights(0, 0, 3, 3), std::vector<float>(9, 0));
}

TEST(ColliderShape, BoxesOverlapByTheirTurnedSidesNotTheirBounds)
{
    const glm::mat4 turned = glm::mat4_cast(Quaternion(Vector3(0, 0, glm::radians(45.0f))));
    const ColliderShape diamond = ColliderShape::Box(turned, {0, 0, 0}, {2, 2, 2});
    // A unit box whose corner region lies inside the diamond's bounds but outside the diamond.
    const ColliderShape corner = ColliderShape::Box(glm::translate(glm::mat4(1), Vector3(1.3f, 1.3f, 0)), {0, 0, 0}, {0.4f, 0.4f, 0.4f});
    // The diamond's tips reach 1.414 on the axes, so the small box, whose nearest corner is (1.1,
    // 1.1), is within its bounds. The diamond's side runs along x + y = 1.414, though, and 1.1 +
    // 1.1 = 2.2 lies beyond it.
    EXPECT_TRUE(diamond.GetBounds().Intersects(corner.GetBounds()));
    EXPECT_FALSE(diamond.Overlaps(corner));
    const ColliderShape touching = ColliderShape::Box(glm::translate(glm::mat4(1), Vector3(1.5f, 0, 0)), {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    // This box starts at x = 1.4, just inside the tip at 1.414.
    EXPECT_TRUE(diamond.Overlaps(touching));
    // The tip is 2 - 1.414 = 0.586 from the centre, less than the radius of 0.6. The next sphere
    // is about 0.84 from the side with a radius of only 0.3.
    EXPECT_TRUE(ColliderShape::Sphere({2, 0, 0}, 0.6f).Overlaps(diamond));
    EXPECT_FALSE(ColliderShape::Sphere({1.3f, 1.3f, 0}, 0.3f).Overlaps(diamond));
}

TEST(LightmapSettings, HoldsTheInstalledLighting)
{
    LightmapData baked;
    baked.lightmapColor = std::make_shared<Texture2D>("light-0", 2, 2);
    LightmapSettings::set_lightmaps({baked, LightmapData{}});
    LightmapSettings::set_lightProbes(std::make_shared<LightProbes>("probes", std::vector<Vector3>{{0, 1, 0}}));
    EXPECT_EQ(LightmapSettings::get_lightmaps().size(), 2u);
    EXPECT_EQ(LightmapSettings::get_lightmaps()[0].lightmapColor, baked.lightmapColor);
    EXPECT_EQ(LightmapSettings::get_lightProbes()->get_count(), 1);
    // Puts the shared settings back to empty for whichever test runs next.
    LightmapSettings::set_lightmaps({});
    LightmapSettings::set_lightProbes(nullptr);
}
