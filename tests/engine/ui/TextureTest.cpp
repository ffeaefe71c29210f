#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

using namespace qel::engine;

namespace {

TEST(TextureTest, PngRoundTripKeepsPixelsWithTheFirstRowAtTheBottom)
{
    Texture2D texture("t", 3, 2);
    texture.SetPixel(0, 0, {1, 0, 0, 1});
    texture.SetPixel(2, 1, {0, 0, 1, 0.5f});
    const auto png = texture.EncodeToPNG();
    auto decoded = Texture2D::FromPng("again", png);
    ASSERT_EQ(decoded->get_width(), 3);
    ASSERT_EQ(decoded->get_height(), 2);
    EXPECT_EQ(decoded->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(decoded->GetPixel32(2, 1), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(decoded->GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(decoded->GetPixelBilinear(0.99f, 0.99f), decoded->GetPixel(2, 1));
}

TEST(TextureTest, BadInputIsRefusedWithItsName)
{
    const std::vector<std::uint8_t> notPng = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    try {
        Texture2D::FromPng("Icons/Heart", notPng);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Icons/Heart' is not a readable PNG"), std::string::npos) << e.what();
    }
    auto texture = std::make_shared<Texture2D>("t", 4, 4);
    EXPECT_THROW(Sprite::Create(texture, {2, 2, 4, 4}), std::invalid_argument);
    EXPECT_THROW(texture->SetPixel(4, 0, {}), std::out_of_range);
    EXPECT_THROW(Texture2D("zero", 0, 3), std::invalid_argument);
}

} // namespace
