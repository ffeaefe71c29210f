// The drag hint arrow slides to its target, fading, and starts again; it rests while its check
// holds. The reset binding puts a dragged element back when its check holds.
#include <vector>

#include <glm/geometric.hpp>

#include "PointerScene.h"
#include "bindings/QelBindDragArrow.h"
#include "bindings/QelBindDragReset.h"
#include "engine/ui/Image.h"

namespace qel::testing {
namespace {

// Loads one scene from JSON with a target, an arrow and a movable piece, and steers it through two
// booleans in the Lua table Hint. Running frames moves the arrow by itself, while a changed
// boolean takes effect when a test calls UpdateView on Hint.Content. Results are read from the
// arrow's position, rotation and image alpha, and from the piece's anchored position.
class DragHintBindingTest : public PointerScene {
protected:
    DragHintBindingTest()
    {
        Lua("Hint = { resting = false, back = false }");
        // Goal lies 10 pixels to the right of Arrow at the same height, so at Speed 60 the arrow
        // needs ten frames of a sixtieth of a second.
        hint = &Place(fmt::format(
            R"({{"name": "Hint", "components": [{}, {{"type": "QelBindingRoot"}}],
              "children": [
                {{"name": "Goal", "components": [{}]}},
                {{"name": "Arrow", "components": [{}, {{"type": "Image"}},
                  {{"type": "QelBindDragArrow", "Path": "resting", "CheckType": "Bool", "BoolValue": true, "Speed": 60,
                    "Target": {{"ref": "Hint/Goal", "component": "RectTransform"}},
                    "Point": {{"ref": "Hint/Arrow", "component": "RectTransform"}},
                    "Icon": {{"ref": "Hint/Arrow", "component": "Image"}}}}]}},
                {{"name": "Piece", "components": [{},
                  {{"type": "QelBindDragReset", "Path": "back", "CheckType": "Bool", "BoolValue": true,
                    "DragRect": {{"ref": "Hint/Piece", "component": "RectTransform"}}}}]}}]}})",
            Stretched, Rect(110, 500, 10, 10), Rect(100, 500, 20, 20), Rect(700, 500, 50, 50)));
        arrow = &RectOf(*hint, "Arrow");
        icon = arrow->GetComponent<engine::Image>();
    }

    engine::GameObject* hint = nullptr;
    engine::RectTransform* arrow = nullptr;
    engine::Image* icon = nullptr;
};

TEST_F(DragHintBindingTest, TheArrowSlidesToItsTargetFadingAndStartsAgain)
{
    std::vector<float> xs, alphas;
    for (int frame = 0; frame < 14; ++frame) {
        runtime.Frame();
        xs.push_back(arrow->get_position().x);
        alphas.push_back(icon->color.a);
    }
    // 60 pixels a second at 60 frames a second.
    ASSERT_NEAR(xs[0], 101, 1e-3);
    const auto arrived = std::ranges::find_if(xs, [](float x) { return std::abs(x - 110) < 1e-3; });
    ASSERT_NE(arrived, xs.end());
    const auto at = static_cast<std::size_t>(arrived - xs.begin());
    // Ten frames of 1/60 s at a fade of 0.1 a second leave 1 - 10 * 0.1 / 60, about 0.983; the
    // next frame is back at the start and fully opaque.
    EXPECT_NEAR(alphas[at], 1 - 10 * 0.1f / 60, 1e-4);
    EXPECT_NEAR(xs.at(at + 1), 100, 1e-3);
    EXPECT_FLOAT_EQ(alphas.at(at + 1), 1);
    // It looks along +x at the target.
    const engine::Vector3 forward = arrow->get_rotation() * engine::Vector3{0, 0, 1};
    EXPECT_NEAR(glm::distance(forward, engine::Vector3{1, 0, 0}), 0, 1e-5);
}

TEST_F(DragHintBindingTest, TheArrowRestsAtItsStartWhileItsCheckHolds)
{
    for (int frame = 0; frame < 4; ++frame)
        runtime.Frame();
    // The arrow has left 100 by now, so finding it there again shows that resting returns it and
    // does not merely stop it.
    Lua("Hint.resting = true Hint.Content:UpdateView()");
    for (int frame = 0; frame < 4; ++frame)
        runtime.Frame();
    EXPECT_NEAR(arrow->get_position().x, 100, 1e-3);
    EXPECT_FLOAT_EQ(icon->color.a, 1);
    EXPECT_TRUE(arrow->GetComponent<QelBindDragArrow>()->IsResting());
}

TEST_F(DragHintBindingTest, TheResetPutsTheElementBackOnlyWhenItsCheckHolds)
{
    runtime.Frame();
    engine::RectTransform& piece = RectOf(*hint, "Piece");
    // Moved by hand, as a drag would leave it; the first pass, with back still false, must not
    // touch it.
    piece.anchoredPosition = {200, 300};
    Lua("Hint.Content:UpdateView()");
    EXPECT_EQ(piece.anchoredPosition, engine::Vector2(200, 300));
    Lua("Hint.back = true Hint.Content:UpdateView()");
    EXPECT_EQ(piece.anchoredPosition, engine::Vector2(700, 500));
}

} // namespace
} // namespace qel::testing
