// Hierarchy and placement: parents, siblings, world values, and the rectangles of UI elements.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"

using namespace qel::engine;

namespace {

// Compares each component with an absolute tolerance of 1e-4, since rotations leave small float
// errors. A failure is reported at the lines in here, so loops that call it add a SCOPED_TRACE to
// tell their cases apart.
void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// Objects made by GameObject::Create go into the active scene, so a runtime has to be there first.
// Each test gets a new one, which lets object names repeat between tests.
struct TransformTest : testing::Test {
    Runtime rt{{.clock = ClockMode::FixedStep}};
};

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPlacement)
{
    auto& parent = GameObject::Create("Parent").get_transform();
    parent.localPosition = {10, 0, 0};
    parent.localScale = {2, 2, 2};
    parent.set_localEulerAngles({0, 0, 90});
    auto& kept = GameObject::Create("Kept").get_transform();
    kept.localPosition = {1, 2, 3};
    // Keeping the world placement means new local values: (1, 2, 3) less the parent's position is
    // (-9, 2, 3), turned back a quarter is (2, 9, 3), and halved is (1, 4.5, 1.5). The local scale
    // becomes 0.5 to cancel the parent's 2.
    kept.SetParent(&parent, true);
    ExpectNear(kept.get_position(), {1, 2, 3});
    ExpectNear(kept.get_lossyScale(), {1, 1, 1});

    auto& moved = GameObject::Create("Moved").get_transform();
    moved.localPosition = {1, 0, 0};
    // With false the local values stay and the world ones follow: (1, 0, 0) doubles to (2, 0, 0),
    // turns to (0, 2, 0) and moves to (10, 2, 0).
    moved.SetParent(&parent, false);
    ExpectNear(moved.get_position(), {10, 2, 0}); // rotated a quarter turn, doubled
    ExpectNear(parent.InverseTransformPoint(moved.get_position()), {1, 0, 0});
}

// Moving between parents turned and scaled alike leaves the local rotation and scale exactly as
// they were; between parents that differ they change so that the world ones stay.
TEST_F(TransformTest, SetParentKeepsLocalTurnAndScaleBetweenAlikeParents)
{
    // The explicit return type matters: without it the lambda would deduce a plain Transform and
    // return by value, not a reference to the object in the scene.
    const auto parentAt = [](const char* name, Vector3 position, Vector3 degrees, Vector3 scale) -> Transform& {
        auto& t = GameObject::Create(name).get_transform();
        t.localPosition = position;
        t.set_localEulerAngles(degrees);
        t.localScale = scale;
        return t;
    };
    Transform& from = parentAt("From", {10, 0, 0}, {0, 0, 30}, {2, 2, 2});
    Transform& alike = parentAt("Alike", {-5, 7, 1}, {0, 0, 30}, {2, 2, 2});
    Transform& other = parentAt("Other", {0, 0, 0}, {0, 0, 90}, {1, 1, 1});
    auto& child = GameObject::Create("Child").get_transform();
    child.SetParent(&from, false);
    child.localPosition = {1, 2, 3};
    child.set_localEulerAngles({10, 20, 70});
    child.localScale = {0.5f, 3, 1};
    const Quaternion turn = child.localRotation;
    const Vector3 world = child.get_position();

    child.SetParent(&alike, true);
    // Compared exactly, on purpose. Deriving the local rotation again from the world one would
    // bring in rounding errors, which would build up over repeated moves.
    EXPECT_EQ(child.localRotation, turn);
    EXPECT_EQ(child.localScale, Vector3(0.5f, 3, 1));
    ExpectNear(child.get_position(), world);

    const Quaternion worldTurn = child.get_rotation();
    child.SetParent(&other, true);
    ExpectNear(child.get_position(), world);
    // A quaternion and its negation are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(child.get_rotation(), worldTurn)), 1, 1e-5);
    // The world scale was (0.5, 3, 1) times 2, and the new parent has scale 1, so all of it moves
    // into the local scale.
    ExpectNear(child.localScale, {1, 6, 2});
}

TEST_F(TransformTest, FindSiblingsAndCycles)
{
    auto& root = GameObject::Create("Root").get_transform();
    auto& a = GameObject::Create("A").get_transform();
    auto& b = GameObject::Create("B").get_transform();
    auto& deep = GameObject::Create("Deep").get_transform();
    a.SetParent(&root);
    b.SetParent(&root);
    deep.SetParent(&b);
    EXPECT_EQ(root.Find("B/Deep"), &deep);
    EXPECT_EQ(root.Find("B/Nope"), nullptr);
    // An empty path names the transform itself, unlike a path that matches nothing, which gives
    // null.
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(deep.get_gameObject().GetPath(), "Root/B/Deep");
    // Deep is a descendant of Root, so this would close a loop in the hierarchy, and walks up the
    // parents would not end.
    EXPECT_THROW(root.SetParent(&deep), std::logic_error);
    EXPECT_THROW(root.GetChild(5), std::out_of_range);
}

// rect is measured from the element's own pivot, while offsetMin and offsetMax are measured from
// the anchors to the lower-left and upper-right corners.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vector2 offsetMin, offsetMax;
};

class RectTransformCases : public testing::TestWithParam<RectCase> {};

TEST_P(RectTransformCases, RectAndOffsetsFollowAnchorsPivotAndSize)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    // Adding a RectTransform replaces the plain transform the object was created with, so the
    // reference has to be taken from this call.
    auto& parent = GameObject::Create("Canvas").AddComponent<RectTransform>();
    parent.rootSize = Vector2(800, 600);
    parent.anchorMin = {0, 0};
    parent.anchorMax = {1, 1};
    parent.sizeDelta = {0, 0};
    auto& child = GameObject::Create("Panel").AddComponent<RectTransform>();
    child.SetParent(&parent, false);
    const auto& c = GetParam();
    child.anchorMin = c.anchorMin;
    child.anchorMax = c.anchorMax;
    child.pivot = c.pivot;
    child.anchoredPosition = c.anchoredPosition;
    child.sizeDelta = c.sizeDelta;
    // Size is the anchor span plus sizeDelta, and the rectangle starts at minus pivot times size.
    // For "stretched with margins" that is 800 - 20 = 780 wide and 600 - 40 = 560 high, starting
    // at (-390, -280).
    EXPECT_EQ(child.get_rect(), c.rect);
    // offsetMin is anchoredPosition minus pivot times sizeDelta. For "corner pivot" that is (10,
    // -10) - (0, 100) = (10, -110), and adding sizeDelta gives offsetMax, (210, -10).
    EXPECT_EQ(child.get_offsetMin(), c.offsetMin);
    EXPECT_EQ(child.get_offsetMax(), c.offsetMax);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformCases,
    testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50},
                 {-50, -25}, {50, 25}},
        RectCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-390, -280, 780, 560},
                 {10, 20}, {-10, -20}},
        RectCase{"corner pivot", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {0, -100, 200, 100}, {10, -110},
                 {210, -10}}),
    [](const auto& row) {
        std::string name = row.param.name;
        // Google Test does not accept spaces in test names, so "corner pivot" becomes
        // "corner_pivot".
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(TransformTest, RectTransformOffsetsAndAxisSizeKeepTheOtherEdge)
{
    auto& parent = GameObject::Create("Canvas").AddComponent<RectTransform>();
    parent.rootSize = Vector2(800, 600);
    parent.anchorMin = {0, 0};
    parent.anchorMax = {1, 1};
    parent.sizeDelta = {0, 0};
    EXPECT_EQ(parent.get_rect(), (Rect{-400, -300, 800, 600}));

    auto& child = GameObject::Create("Bar").AddComponent<RectTransform>();
    child.SetParent(&parent, false);
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 0};
    child.pivot = {0, 0};
    child.sizeDelta = {0, 40};
    // Moves the left edge 20 units in while the right one stays, so sizeDelta.x becomes -20 and
    // the width 800 - 20 = 780.
    child.set_offsetMin({20, 0});
    EXPECT_EQ(child.get_offsetMax(), (Vector2{0, 40}));
    EXPECT_EQ(child.get_rect().width, 780);
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_EQ(child.get_rect().width, 300);
    // The anchors span the canvas's 800 units, so a width of 300 is stored as 300 - 800.
    // Vertically both anchors are at 0, and there sizeDelta is the height itself.
    EXPECT_EQ(child.sizeDelta.x, -500);
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 60);
    EXPECT_EQ(child.get_rect().height, 60);

    // The bar's lower-left corner sits at the canvas's lower-left corner plus its offset.
    auto corners = child.GetWorldCorners();
    ExpectNear(corners[0], {-380, -300, 0});
    child.set_position({0, 0, 5});
    ExpectNear(child.get_position(), {0, 0, 5});
    // A first RectTransform takes the place of the plain transform, but a second one on the same
    // object is refused.
    EXPECT_THROW(child.get_gameObject().AddComponent<RectTransform>(), std::logic_error);
}


// World values are cached; every change of a field up the chain, or of the chain itself, shows
// in the next query. Each row changes one thing above a grandchild and checks where it ends up.
TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeAboveThem)
{
    struct Row {
        const char* name;
        std::function<void(RectTransform& root, RectTransform& middle, RectTransform& leaf)> change;
        Vector3 position;
        float width;
    };
    // Unchanged, the root's lower-left corner is (-100, -50), the middle's pivot sits on it and
    // the leaf is 10 further each way, at (-90, -40). The other rows differ from this by their one
    // change.
    const std::vector<Row> rows = {
        {"nothing", [](auto&, auto&, auto&) {}, {-90, -40, 0}, 20},
        {"root moved", [](auto& root, auto&, auto&) { root.anchoredPosition = {100, 0}; }, {10, -40, 0}, 20},
        {"root scaled", [](auto& root, auto&, auto&) { root.localScale = {2, 2, 2}; }, {-180, -80, 0}, 20},
        {"root rotated half a turn", [](auto& root, auto&, auto&) { root.localRotation = Quaternion{0, 0, 0, 1}; },
         {90, 40, 0}, 20},
        {"root size", [](auto& root, auto&, auto&) { root.rootSize = Vector2(400, 200); }, {-190, -90, 0}, 20},
        {"middle anchored elsewhere", [](auto&, auto& middle, auto&) { middle.anchoredPosition = {5, 5}; },
         {-85, -35, 0}, 20},
        {"middle stretched", [](auto&, auto& middle, auto& leaf) {
             // The middle is now 200 + 10 = 210 wide and the leaf stretches over it, so the leaf
             // is 210 + 20 = 230 wide. Its pivot lies half way along that span: -100 + 105 + 10 =
             // 15.
             middle.anchorMax = {1, 1};
             leaf.anchorMax = {1, 0};
         },
         {15, -40, 0}, 230},
        {"leaf moved to the root", [](auto& root, auto&, auto& leaf) { leaf.SetParent(&root, false); },
         {-90, -40, 0}, 20},
        {"middle's transform moved under the leaf's sibling", [](auto& root, auto& middle, auto&) {
             // The new rectangle keeps its default anchors, pivot and size. The expected x is -30
             // for its offset, -50 to its left edge and +10 for the leaf, which is -70.
             auto& other = GameObject::Create("Other").AddComponent<RectTransform>();
             other.SetParent(&root, false);
             other.anchoredPosition = {-30, 0};
             middle.SetParent(&other, false);
         },
         {-70, -40, 0}, 20},
    };
    // Every row builds its own three objects, so a change made by one row cannot carry over to the
    // next.
    for (const Row& row : rows) {
        auto& root = GameObject::Create("Root").AddComponent<RectTransform>();
        root.rootSize = Vector2(200, 100);
        root.anchorMin = {0, 0};
        root.anchorMax = {1, 1};
        root.sizeDelta = {0, 0};
        auto& middle = GameObject::Create("Middle").AddComponent<RectTransform>();
        middle.SetParent(&root, false);
        middle.anchorMin = middle.anchorMax = {0, 0};
        middle.pivot = {0, 0};
        middle.sizeDelta = {10, 10};
        auto& leaf = GameObject::Create("Leaf").AddComponent<RectTransform>();
        leaf.SetParent(&middle, false);
        leaf.anchorMin = leaf.anchorMax = {0, 0};
        leaf.anchoredPosition = {10, 10};
        leaf.sizeDelta = {20, 20};
        (void)leaf.get_position(); // fills the caches before the change
        row.change(root, middle, leaf);
        SCOPED_TRACE(row.name);
        ExpectNear(leaf.get_position(), row.position);
        EXPECT_FLOAT_EQ(leaf.get_rect().width, row.width);
        // Goes through the world-to-local direction, which must be refreshed after the change just
        // like the position.
        ExpectNear(leaf.InverseTransformPoint(leaf.get_position()), {0, 0, 0});
        Quaternion turn = leaf.localRotation;
        Vector3 scale = leaf.localScale;
        // Works out rotation and scale afresh from the uncached fields, each parent multiplied on
        // the left. The values used are identities, half turns and factors of 1 and 2, which
        // multiply without rounding, so exact comparison holds.
        for (const Transform* t = leaf.get_parent(); t; t = t->get_parent()) {
            turn = t->localRotation * turn;
            scale *= t->localScale;
        }
        EXPECT_EQ(leaf.get_rotation(), turn);
        EXPECT_EQ(leaf.get_lossyScale(), scale);
    }
}

} // namespace

namespace {

TEST_F(TransformTest, EulerAnglesReadBackAsTheyWereSet)
{
    // Every pitch is below 90 or above 270. Beyond straight up or down the same rotation has a
    // second form, (100, 0, 0) being equal to (80, 180, 180), and the angles might not read back
    // as set.
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 100, 0}, {10, 200, 350}, {300, 10, 20}, {80, 270, 5}};
    for (const Vector3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << " " << angles.y << " " << angles.z);
        auto& t = GameObject::Create("Turned").get_transform();
        t.set_localEulerAngles(angles);
        ExpectNear(t.get_localEulerAngles(), angles);
        // Without a parent, world and local angles have to agree.
        ExpectNear(t.get_eulerAngles(), angles);
    }
    // Negative and over-full turns read back in [0, 360); straight up keeps the heading in y.
    auto& t = GameObject::Create("Wrapped").get_transform();
    t.set_eulerAngles({-30, 400, -90});
    ExpectNear(t.get_eulerAngles(), {330, 40, 270});
    t.set_eulerAngles({90, 30, 20});
    // At a pitch of 90 heading and roll turn about the same line, so only their difference is
    // left: 30 - 20 = 10 in y, with the roll read as 0.
    ExpectNear(t.get_eulerAngles(), {90, 10, 0});
}

TEST_F(TransformTest, EulerOrderIsRollThenPitchThenHeading)
{
    auto& t = GameObject::Create("Ordered").get_transform();
    // Heading 90 turns +z to +x; pitch 90 first points +z down.
    t.set_eulerAngles({0, 90, 0});
    ExpectNear(t.get_forward(), {1, 0, 0});
    ExpectNear(t.get_right(), {0, 0, -1});
    t.set_eulerAngles({90, 0, 0});
    ExpectNear(t.get_forward(), {0, -1, 0});
    ExpectNear(t.get_up(), {0, 0, 1});
    // Roll 90 then heading 90: right goes up; forward goes to +x.
    t.set_eulerAngles({0, 90, 90});
    // The order shows here: with the heading first, right would go to -z and the roll about z
    // would leave it there, giving (0, 0, -1).
    ExpectNear(t.get_right(), {0, 1, 0});
    ExpectNear(t.get_forward(), {1, 0, 0});
}

TEST_F(TransformTest, TranslateInOwnOrWorldAxes)
{
    auto& parent = GameObject::Create("Parent").get_transform();
    parent.localScale = {2, 2, 2};
    auto& t = GameObject::Create("Mover").get_transform();
    t.SetParent(&parent, false);
    t.set_eulerAngles({0, 90, 0});
    t.Translate({0, 0, 1}); // own forward is world +x; scale plays no part
    ExpectNear(t.get_position(), {1, 0, 0});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.get_position(), {1, 0, 1});
    // The parent's scale of 2 halves the world position when it is stored locally, although
    // Translate itself moved by full world units.
    ExpectNear(t.localPosition, {0.5f, 0, 0.5f});
}

TEST_F(TransformTest, RotateAboutOwnOrWorldAxes)
{
    auto& t = GameObject::Create("Turner").get_transform();
    t.set_eulerAngles({0, 0, 90}); // own up is world -x
    t.Rotate(Vector3(0, 1, 0), 90);  // about own up: forward goes to own right, world +y
    ExpectNear(t.get_forward(), {0, 1, 0});
    t.set_eulerAngles({0, 0, 90});
    t.Rotate(Vector3(0, 1, 0), 90, Space::World); // about world up: forward goes to +x
    ExpectNear(t.get_forward(), {1, 0, 0});
    t.set_eulerAngles({0, 0, 0});
    // This form takes degrees about the three axes. Both calls turn about y, which the first
    // leaves in place, so own and world axes agree and 30 + 30 reads as 60.
    t.Rotate(Vector3(0, 30, 0));
    t.Rotate(Vector3(0, 30, 0), Space::World);
    ExpectNear(t.get_eulerAngles(), {0, 60, 0});
}

TEST_F(TransformTest, RotateAroundMovesAndTurns)
{
    auto& t = GameObject::Create("Orbiter").get_transform();
    t.set_position({3, 1, 0});
    // The arguments are the point, the axis and the angle. The height of 1 is along the axis and
    // so stays as it was.
    t.RotateAround({1, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t.get_position(), {1, 1, -2}); // (2, 0) from the point turns to (0, -2)
    ExpectNear(t.get_eulerAngles(), {0, 90, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAndKeepsUpright)
{
    auto& t = GameObject::Create("Looker").get_transform();
    t.set_position({1, 0, 1});
    t.LookAt(Vector3(1, 0, 5));
    ExpectNear(t.get_eulerAngles(), {0, 0, 0});
    t.LookAt(Vector3(2, 1, 1)); // +x and up 45 degrees
    ExpectNear(t.get_forward(), glm::normalize(Vector3(1, 1, 0)));
    ExpectNear(t.get_right(), {0, 0, -1});
    // Pitching up is negative, so 45 degrees up reads back as 360 - 45 = 315.
    ExpectNear(t.get_eulerAngles(), {315, 90, 0});
    auto& target = GameObject::Create("Target").get_transform();
    target.set_position({1, 0, -3});
    t.LookAt(target);
    // The earlier upward pitch must be gone: the angles depend on the new direction and are not
    // added to the old ones.
    ExpectNear(t.get_eulerAngles(), {0, 180, 0});
    t.LookAt(Vector3(1, 0, 1)); // its own position: nothing changes
    ExpectNear(t.get_eulerAngles(), {0, 180, 0});
    t.LookAt(Vector3(1, 5, 1)); // straight up: it tips back, its up where it faced
    // Looking along world up leaves no sideways direction to derive from the two, so the upright
    // rule cannot settle the turn and the result needs a rule of its own.
    ExpectNear(t.get_forward(), {0, 1, 0});
    ExpectNear(t.get_up(), {0, 0, -1});
}

} // namespace
