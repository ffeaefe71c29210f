// Putting a dragged rectangle and a pointer back: the start remembers the rectangle's world
// position and the pointer's scale and turns the pointer to no rotation; a failing check turns it
// back and returns the rectangle, a passing one gives the rectangle the remembered scale.
#include <glm/gtc/quaternion.hpp>

#include "MediaBindingFixture.h"
#include "bindings/QelBindPlayFixedAnimation.h"

namespace qel::testing {
namespace {

class QelBindPlayFixedAnimationTest : public MediaBindingTest {
protected:
    void SetUp() override
    {
        engine::GameObject& handle = engine::GameObject::Create("Handle");
        drag = &handle.AddComponent<engine::RectTransform>();
        drag->set_position({10, 20, 0});
        point = &engine::GameObject::Create("Needle").get_transform();
        point->localScale = {2, 2, 2};
        point->set_rotation(Turned());
        binding = &Add<QelBindPlayFixedAnimation>("Gauge", [this](QelBindPlayFixedAnimation& b) {
            b.Path = "fixed";
            b.NumberValue = 1;
            b.DragRect = *drag;
            b.Point = *point;
        });
        runtime.Frame();
    }

    static engine::Quaternion Turned() { return glm::angleAxis(glm::radians(45.0f), engine::Vector3(0, 0, 1)); }
    static bool Unturned(const engine::Transform& t) { return glm::all(glm::epsilonEqual(t.get_rotation(), engine::Quaternion(1, 0, 0, 0), 1e-6f)); }

    engine::RectTransform* drag = nullptr;
    engine::Transform* point = nullptr;
    QelBindPlayFixedAnimation* binding = nullptr;
};

TEST_F(QelBindPlayFixedAnimationTest, TheStartRemembersAndAFailingCheckPutsBothBack)
{
    EXPECT_TRUE(binding->_Istart);
    EXPECT_TRUE(Unturned(*point));
    drag->set_position({50, 60, 0});
    point->set_rotation(Turned());
    Lua("T.fixed = 0");
    TableRoot().UpdateView();
    EXPECT_TRUE(Unturned(*point));
    EXPECT_EQ(drag->get_position(), engine::Vector3(10, 20, 0));
}

TEST_F(QelBindPlayFixedAnimationTest, APassingCheckGivesTheRectangleThePointersScale)
{
    drag->set_position({50, 60, 0});
    Lua("T.fixed = 1");
    TableRoot().UpdateView();
    EXPECT_EQ(drag->localScale, engine::Vector3(2, 2, 2));
    EXPECT_EQ(drag->get_position(), engine::Vector3(50, 60, 0));
}

} // namespace
} // namespace qel::testing
