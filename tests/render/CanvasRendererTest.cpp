// The renderer over small scenes on a 200x100 screen: colours of solid, sprite, filled and
// gradient images at known pixels, ink where texts stand, nothing from inactive objects or
// hidden characters, and canvases stacked by sorting order.
#include <cairo.h>

#include <memory>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "render/CanvasRenderer.h"
#include "ui/Annulus.h"
#include "ui/UIGradient.h"

namespace qel::render {
namespace {

using namespace qel::engine;

// Builds small canvases out of real engine components, draws them into a cairo image and reads
// single pixels back. MakeCanvas, MakeChild and MakeImage place objects in screen coordinates,
// Draw renders the scene as it stands, and At and Ink look at the result. Coordinates count from
// the bottom left, while cairo stores the top row first; At does the conversion. No test runs a
// frame, so what is drawn depends only on the components' values at the time of Draw. The
// background reads as black, which is why Ink can count the other pixels.
struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// Lets a failed comparison print the colours as numbers.
std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class Render : public ::testing::Test {
protected:
    // The screen size is global, so the destructor puts the default back for later tests. The
    // canvases, the surface and the constants in MakeChild and At all assume 200x100.
    Render() { Screen::SetSize(200, 100); }
    ~Render() override
    {
        // The surface exists only if the test has drawn.
        if (surface_)
            cairo_surface_destroy(surface_);
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }

    GameObject& MakeCanvas(int sortingOrder = 0)
    {
        auto& object = GameObject::Create("Canvas");
        object.AddComponent<RectTransform>();
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // A child of parent whose rect is centred at (x, y) on the screen (y from the bottom).
    GameObject& MakeChild(GameObject& parent, float x, float y, float w, float h)
    {
        auto& object = GameObject::Create("Child");
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetParent(&parent.get_transform(), false);
        rect.sizeDelta = {w, h};
        // Offsets count from the parent's centre, so the centre of the screen (100, 50) is
        // subtracted: (150, 30) becomes (50, -20). This holds only for parents centred on the
        // screen, as the canvases and the one nested parent below are.
        rect.anchoredPosition = {x - 100, y - 50};
        return object;
    }

    Image& MakeImage(GameObject& parent, float x, float y, float w, float h, Color color)
    {
        auto& image = MakeChild(parent, x, y, w, h).AddComponent<Image>();
        image.color = color;
        return image;
    }

    void Draw()
    {
        // Created once and kept, so a second Draw in the same test works on the same surface.
        if (!surface_)
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
        renderer_.Draw(surface_);
    }

    // The pixel at (x, y), y counted from the bottom as the screen counts.
    Pixel At(int x, int y) const
    {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        // Rows may be padded, so the step between them is asked for and not taken as 200 * 4.
        const int stride = cairo_image_surface_get_stride(surface_);
        // ARGB32 holds a pixel as one 32-bit number in the machine's byte order, with alpha in the
        // top byte. Reading it whole makes the shifts below right on any byte order. y = 0 is the
        // last row, 99.
        const auto value = *reinterpret_cast<const std::uint32_t*>(data + (99 - y) * stride + x * 4);
        return {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value & 0xFF)};
    }

    // Pixels in [x0, x1) x [y0, y1) that are not black.
    int Ink(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        // The upper bounds are left out, so 0, 0, 200, 100 covers the screen exactly.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += At(x, y) == Pixel{0, 0, 0} ? 0 : 1;
        return count;
    }

    Runtime runtime_{{.clock = ClockMode::FixedStep}};
    CanvasRenderer renderer_;
    cairo_surface_t* surface_ = nullptr;
};

// Allows 8 steps per channel, for colours that pass through texture scaling and tinting.
void ExpectNear(const Pixel& actual, const Pixel& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 8) << actual << " for " << expected;
    EXPECT_NEAR(actual.g, expected.g, 8) << actual << " for " << expected;
    EXPECT_NEAR(actual.b, expected.b, 8) << actual << " for " << expected;
}

TEST_F(Render, SolidImagesDrawTheirColourOverTheirRectOnly)
{
    auto& canvas = MakeCanvas();
    // Covers x 30..70 and y 40..60. The checks at (31, 41), (28, 50) and (50, 62) lie just inside
    // and just outside these edges.
    MakeImage(canvas, 50, 50, 40, 20, {1, 0, 0, 1});
    MakeImage(canvas, 150, 30, 20, 40, {0, 0.5f, 1, 1});
    Draw();
    EXPECT_EQ(At(50, 50), (Pixel{255, 0, 0}));
    EXPECT_EQ(At(31, 41), (Pixel{255, 0, 0}));
    EXPECT_EQ(At(28, 50), (Pixel{0, 0, 0}));
    EXPECT_EQ(At(50, 62), (Pixel{0, 0, 0}));
    // A channel of 0.5 is 127.5 of 255 and must come out as 128.
    EXPECT_EQ(At(150, 30), (Pixel{0, 128, 255}));
    EXPECT_EQ(At(150, 52), (Pixel{0, 0, 0}));
}

TEST_F(Render, ASpriteImageShowsItsTextureTintedByItsColour)
{
    auto texture = std::make_shared<Texture2D>("quads", 2, 2);
    texture->SetPixel(0, 0, {1, 0, 0, 1}); // lower left
    texture->SetPixel(1, 0, {0, 1, 0, 1});
    texture->SetPixel(0, 1, {0, 0, 1, 1});
    texture->SetPixel(1, 1, {1, 1, 1, 1});
    auto& canvas = MakeCanvas();
    // The two texels across fill 80 pixels, 40 each, over 10..90. The points at 30 and 70 are the
    // texels' centres, away from the seam where scaling may mix colours.
    MakeImage(canvas, 50, 50, 80, 80, {1, 1, 1, 1}).sprite = Sprite::Create(texture);
    // The tint multiplies channel by channel: red 255 * 0.5 gives 128 at the lower left, and white
    // turns into (128, 255, 255) at the upper right.
    MakeImage(canvas, 150, 50, 80, 80, {0.5f, 1, 1, 1}).sprite = Sprite::Create(texture);
    Draw();
    ExpectNear(At(30, 30), {255, 0, 0});
    ExpectNear(At(70, 30), {0, 255, 0});
    ExpectNear(At(30, 70), {0, 0, 255});
    ExpectNear(At(70, 70), {255, 255, 255});
    ExpectNear(At(130, 30), {128, 0, 0});
    ExpectNear(At(170, 70), {128, 255, 255});
}

TEST_F(Render, AFilledImageDrawsItsShare)
{
    auto& canvas = MakeCanvas();
    auto& horizontal = MakeImage(canvas, 50, 50, 80, 40, {1, 1, 0, 1});
    horizontal.type = Image::Type::Filled;
    horizontal.fillMethod = Image::FillMethod::Horizontal;
    horizontal.fillAmount = 0.25f;
    // Covers 120..180 across, so the points checked at 170 and 130 lie 20 to either side of its
    // centre.
    auto& radial = MakeImage(canvas, 150, 50, 60, 60, {0, 1, 0, 1});
    radial.type = Image::Type::Filled;
    radial.fillMethod = Image::FillMethod::Radial360;
    radial.fillOrigin = 2; // top
    radial.fillAmount = 0.5f;
    Draw();
    // A quarter of 10..90 is 10..30.
    EXPECT_EQ(At(15, 50), (Pixel{255, 255, 0}));
    // 28 and 32 enclose the edge at 30, so a share that is off by a few pixels fails.
    EXPECT_EQ(At(28, 50), (Pixel{255, 255, 0}));
    EXPECT_EQ(At(32, 50), (Pixel{0, 0, 0}));
    EXPECT_EQ(At(80, 50), (Pixel{0, 0, 0}));
    // Clockwise from the top, half the disc is the right half.
    EXPECT_EQ(At(170, 50), (Pixel{0, 255, 0}));
    EXPECT_EQ(At(130, 50), (Pixel{0, 0, 0}));
}

TEST_F(Render, InactiveObjectsAndDisabledGraphicsDrawNothing)
{
    auto& canvas = MakeCanvas();
    // Three ways of being hidden follow: the object itself inactive, only the image disabled, and
    // an active child under an inactive parent.
    MakeImage(canvas, 30, 50, 20, 20, {1, 1, 1, 1}).get_gameObject().SetActive(false);
    MakeImage(canvas, 100, 50, 20, 20, {1, 1, 1, 1}).set_enabled(false);
    auto& parent = MakeChild(canvas, 100, 50, 200, 100);
    MakeImage(parent, 170, 50, 20, 20, {1, 1, 1, 1});
    parent.SetActive(false);
    // The one image that may show. Its edges fall on whole pixels, 95..105 and 15..25, so it inks
    // exactly 10 * 10 = 100 pixels and the total below needs no tolerance.
    MakeImage(canvas, 100, 20, 10, 10, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(Ink(0, 0, 200, 100), 100);
}

TEST_F(Render, CanvasesStackBySortingOrder)
{
    // The canvas with the higher order is made first, so drawing in order of creation would leave
    // blue on top and fail.
    MakeImage(MakeCanvas(5), 100, 50, 20, 20, {1, 0, 0, 1});
    MakeImage(MakeCanvas(1), 100, 50, 40, 40, {0, 0, 1, 1});
    Draw();
    EXPECT_EQ(At(100, 50), (Pixel{255, 0, 0}));
    // x = 85 is inside the blue square (80..120) and outside the red one (90..110), so the lower
    // canvas must still be drawn.
    EXPECT_EQ(At(85, 50), (Pixel{0, 0, 255}));
}

TEST_F(Render, TextsInkTheirCharactersWhereTheLayoutPutsThem)
{
    auto& canvas = MakeCanvas();
    auto& left = MakeChild(canvas, 50, 50, 100, 40).AddComponent<Text>();
    left.text = "中文标题";
    left.fontSize = 20;
    left.alignment = TextAnchor::MiddleLeft;
    auto& right = MakeChild(canvas, 150, 50, 100, 40).AddComponent<Text>();
    // Spaces take up room but leave no ink, so the right half must stay black.
    right.text = "  ";
    right.fontSize = 20;
    Draw();
    // One line of size 20 centred in a rect around y = 50 falls in 40..60. The ink is only bounded
    // from below, as the exact count depends on the font.
    EXPECT_GT(Ink(0, 40, 80, 60), 150);
    // Aligned left, four characters of 20 leave the right of the rect empty.
    EXPECT_EQ(Ink(85, 30, 100, 70), 0);
    EXPECT_EQ(Ink(100, 0, 200, 100), 0);
}

TEST_F(Render, ATextWrapsAtItsRectsWidth)
{
    auto& canvas = MakeCanvas();
    // The rect is 40 wide, from 80 to 120, which holds two characters of 20.
    auto& text = MakeChild(canvas, 100, 50, 40, 60).AddComponent<Text>();
    text.text = "中文中文";
    text.fontSize = 20;
    Draw();
    // Two characters a line, from the top of the rect (y 20..80) down.
    EXPECT_GT(Ink(80, 62, 120, 80), 100);
    EXPECT_GT(Ink(80, 42, 120, 60), 100);
    EXPECT_EQ(Ink(80, 20, 120, 38), 0);
    // Without wrapping, the four characters would need 80 pixels and run past the right edge.
    EXPECT_EQ(Ink(121, 0, 200, 100), 0);
}

TEST_F(Render, RichTextShowsOnlyItsVisibleCharacters)
{
    auto& canvas = MakeCanvas();
    auto& rich = MakeChild(canvas, 100, 50, 200, 100).AddComponent<RichText>();
    rich.text = "<color=#FF0000>按钮</color>";
    rich.fontSize = 30;
    rich.alignment = TextAnchor::MiddleCenter;
    // The limit counts characters and not markup: at 0 nothing shows, and at 1 the first character
    // shows, not the "<" of the tag.
    rich.set_maxVisibleCharacters(0);
    Draw();
    EXPECT_EQ(Ink(0, 0, 200, 100), 0);
    rich.set_maxVisibleCharacters(1);
    Draw();
    const int one = Ink(0, 0, 200, 100);
    EXPECT_GT(one, 50);
    // Two characters of 30 centred on 100 take 70..130, so the first one ends at 100. No ink to
    // the right shows that the hidden one keeps its place; a line laid out for one character would
    // be centred across 100.
    EXPECT_EQ(Ink(100, 0, 200, 100), 0);
    // A limit above the two characters there are shows the whole text.
    rich.set_maxVisibleCharacters(99);
    Draw();
    EXPECT_GT(Ink(100, 0, 200, 100), 50);
    // The markup's colour: ink is red.
    int red = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            red += At(x, y).r > 0 && At(x, y).g == 0 && At(x, y).b == 0 ? 1 : 0;
    // Smoothed edges over black are only a darker red, with green and blue still 0, so they count
    // as red too.
    EXPECT_EQ(red, Ink(0, 0, 200, 100));
}

TEST_F(Render, AGradientBlendsOverTheImage)
{
    auto& canvas = MakeCanvas();
    auto& image = MakeImage(canvas, 100, 50, 200, 100, {1, 1, 1, 1});
    auto& gradient = image.get_gameObject().AddComponent<UIGradient>();
    gradient.Color1 = {1, 0, 0, 1};
    gradient.Color2 = {0, 0, 1, 1};
    gradient.Angle = 0;
    // The gradient's values are assigned after the image was made, so the image is told to build
    // its vertices again with them.
    image.SetVerticesDirty();
    Draw();
    // Read two pixels in from the edges, where a little of the other colour is already mixed in:
    // about 2.5 percent, or 6 of 255, which the limits of 15 and 240 allow.
    const Pixel top = At(100, 97), bottom = At(100, 2), middle = At(100, 50);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
}

TEST_F(Render, ARingLeavesItsCentreEmpty)
{
    auto& canvas = MakeCanvas();
    auto& ring = MakeChild(canvas, 100, 50, 80, 80).AddComponent<Annulus>();
    ring.color = {0, 1, 0, 1};
    // Only points between 20 and 40 from the centre (100, 50) are painted. The checks below lie at
    // distances 0, 30, 30 and 45: in the hole, twice on the ring, and outside it.
    ring.innerRadius = 20;
    ring.outerRadius = 40;
    ring.set_fillAmount(1);
    Draw();
    EXPECT_EQ(At(100, 50), (Pixel{0, 0, 0}));
    EXPECT_EQ(At(130, 50), (Pixel{0, 255, 0}));
    EXPECT_EQ(At(100, 20), (Pixel{0, 255, 0}));
    EXPECT_EQ(At(145, 50), (Pixel{0, 0, 0}));
}

} // namespace
} // namespace qel::render
