#include <gtest/gtest.h>

#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

TEST(TextTest, PreferredSizesFollowTheLineModel)
{
    UiTestScene ui;
    GameObject& go = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Label", {500, 500}, {100, 40});
    auto& text = go.AddComponent<Text>();
    text.fontSize = 20;
    text.text = "abcd efgh ijkl"; // 14 characters of 10 pixels
    // The preferred width ignores wrapping, so it exceeds the 100-pixel rectangle.
    EXPECT_FLOAT_EQ(text.get_preferredWidth(), 140);
    // Ten characters fit in 100 pixels. "abcd efgh" has nine and adding " ijkl" makes fourteen, so
    // there are two lines of 20.
    EXPECT_FLOAT_EQ(text.get_preferredHeight(), 40); // wraps after "efgh"
    text.text = "ab\ncd\n<b>e</b>";
    // Three lines of 20. The tags around "e" add no width, so the widest line is two characters,
    // 20 pixels.
    EXPECT_FLOAT_EQ(text.get_preferredHeight(), 60);
    EXPECT_FLOAT_EQ(text.get_preferredWidth(), 20);
    text.lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(text.get_preferredHeight(), 90);
    text.text = "病人";
    // These characters are as wide as the font size, 2 * 20, twice the width of a Latin one.
    EXPECT_FLOAT_EQ(text.get_preferredWidth(), 40);
    EXPECT_EQ(text.GetMesh().vertices.size(), 8u);
}

TEST(TextTest, RichTextTagsAreNotCharacters)
{
    UiTestScene ui;
    GameObject& go = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Rich", {500, 500}, {400, 100});
    auto& rich = go.AddComponent<RichText>();
    rich.text = "<color=#FF0000>Hi</color> <b>you</b><br>2 < 3";
    const RichTextInfo& info = rich.get_textInfo();
    // The <br> becomes a line feed that counts as a character, and the "<" before a space stays
    // text because it opens no tag: 12 characters in all.
    const std::u32string expected = U"Hi you\n2 < 3";
    // Fatal on a mismatch, because the loop below indexes characterInfo by the expected length.
    ASSERT_EQ(info.characterCount, static_cast<int>(expected.size()));
    EXPECT_EQ(info.lineCount, 2);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(info.characterInfo[i].character, expected[i]) << i;
    EXPECT_EQ(info.characterInfo[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(info.characterInfo[3].color, (Color32{255, 255, 255, 255}));
    EXPECT_FALSE(info.characterInfo[2].isVisible);
    EXPECT_EQ(info.characterInfo[2].vertexIndex, -1);
    // The space has no vertices, so "y" follows directly after the four each of "H" and "i".
    EXPECT_EQ(info.characterInfo[3].vertexIndex, 8);
    EXPECT_EQ(info.characterInfo[7].lineNumber, 1);
    EXPECT_EQ(rich.VertexColors().size(), 4u * 8); // H i y o u 2 < 3
}

TEST(TextTest, VisibleCountAndVertexColoursShapeTheMesh)
{
    UiTestScene ui;
    GameObject& go = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Rich", {500, 500}, {400, 100});
    auto& rich = go.AddComponent<RichText>();
    rich.text = "abc";
    rich.set_maxVisibleCharacters(1);
    const UiMesh mesh = rich.GetMesh();
    // Hidden characters keep their vertices, 3 * 4, so vertex indices do not shift as the visible
    // count changes.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_NE(mesh.vertices[0].position, mesh.vertices[2].position);   // shown
    EXPECT_EQ(mesh.vertices[4].position, mesh.vertices[6].position);   // hidden: collapsed
    // Edits the colours in place; UpdateVertexData carries them into the mesh. ForceMeshUpdate
    // builds anew from the text and discards them, so alpha returns to 255.
    for (Color32& c : rich.VertexColors())
        c.a = 0;
    rich.UpdateVertexData();
    EXPECT_EQ(rich.GetMesh().vertices[5].color.a, 0);
    rich.ForceMeshUpdate();
    EXPECT_EQ(rich.GetMesh().vertices[5].color.a, 255);
    rich.text = "abcd";
    // Counts all characters of the new text, although only one may be visible.
    EXPECT_EQ(rich.get_textInfo().characterCount, 4);
}

// Turns every vertex of its graphic black.
struct Blacken : BaseMeshEffect {
    QEL_CLASS(Blacken, (BaseMeshEffect), (), (), ())
    void ModifyMesh(VertexHelper& vh) override
    {
        for (int i = 0; i < vh.get_currentVertCount(); ++i) {
            // The vertex is a copy: it is filled first so that its position survives, and must be
            // written back to take effect.
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            v.color = {0, 0, 0, 255};
            vh.SetUIVertex(v, i);
        }
    }
};

TEST(TextTest, MeshEffectsChangeTheBuiltMesh)
{
    UiTestScene ui;
    auto& image = ui.Add("Image", {100, 100}, {40, 20});
    EXPECT_EQ(image.GetMesh().vertices.size(), 4u);
    EXPECT_EQ(image.GetMesh().vertices[0].color, (Color32{255, 255, 255, 255}));
    auto& effect = image.get_gameObject().AddComponent<Blacken>();
    EXPECT_EQ(image.GetMesh().vertices[0].color, (Color32{0, 0, 0, 255}));
    // A disabled effect is left out of the next build, and the white returns because the effect
    // never altered the image's own colour.
    effect.set_enabled(false);
    EXPECT_EQ(image.GetMesh().vertices[0].color, (Color32{255, 255, 255, 255}));
}

TEST(TextTest, FilledImagesDrawTheirShare)
{
    UiTestScene ui;
    auto& image = ui.Add("Bar", {100, 100}, {200, 20});
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillAmount = 0.25f;
    const UiMesh bar = image.GetMesh();
    ASSERT_EQ(bar.vertices.size(), 4u);
    // Vertices 0 and 2 are opposite corners, so their distance in x is the filled width: 200 *
    // 0.25 = 50.
    EXPECT_FLOAT_EQ(bar.vertices[2].position.x - bar.vertices[0].position.x, 50);
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillAmount = 0.5f;
    float area = 0;
    const UiMesh fan = image.GetMesh();
    for (std::size_t t = 0; t < fan.indices.size(); t += 3) {
        const Vector3 a = fan.vertices[fan.indices[t]].position, b = fan.vertices[fan.indices[t + 1]].position,
                      c = fan.vertices[fan.indices[t + 2]].position;
        // Half the cross product of two edges is a triangle's area; the absolute value makes the
        // winding irrelevant. Half of the 200 by 20 image must come to 2000.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 200 * 20 / 2, 1e-2);
    image.fillAmount = 0;
    EXPECT_TRUE(image.GetMesh().vertices.empty());
}

} // namespace
