// The scene helpers on the fixed-step frame loop with real input state and real Lua: the Bezier
// curve's coefficients and points, the typewriter's pace, the range camera's edges, the animator
// hand-over, billboards, spin, timed removal, baked lighting and terrain rescaling.
#include <glm/geometric.hpp>

#include "../binding/BindingFixture.h"
#include "engine/EulerAngles.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/media/LightmapSettings.h"
#include "engine/media/TimelineAsset.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "scene/AnimatorMount.h"
#include "scene/BezierCurve.h"
#include "scene/CameraRangeMove.h"
#include "scene/CharAnimation.h"
#include "scene/LightingDataControl.h"
#include "scene/LookAtCamera.h"
#include "scene/MainCameraBillboard.h"
#include "scene/Rotate.h"
#include "scene/SelfDestroy.h"
#include "scene/TerrainResolutionAdjust.h"
#include "session/PlayerTypes.h"

namespace qel::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// Compares each component with a tolerance of 0.001. Angles are not wrapped: 359.9999 and 0 would
// count as different.
void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

// Copies the state shared with the test over the runtime's at each sampling, so a change to the
// fixture's input is seen from the next frame on and a pressed button stays down until the test
// lifts it. Both sides share ownership, so it does not matter which goes first.
class HeldInput final : public engine::InputSource {
public:
    explicit HeldInput(std::shared_ptr<engine::InputState> state) : state_(std::move(state)) {}
    void Sample(engine::InputState& state) override { state = *state_; }

private:
    std::shared_ptr<engine::InputState> state_;
};

class SceneHelperTest : public BindingTest {
protected:
    SceneHelperTest()
    {
        RegisterPlayerTypes(engine::TypeRegistry::Default());
        ListPlayerScriptClasses();
        // Environments read the class lists when they start: a fresh one sees the classes above.
        LuaLoader::DisposeLuaEnv();
        LuaLoader::StartLuaEnv();
        engine::Input::Install(runtime, std::make_unique<HeldInput>(input));
    }
    void Frames(int count)
    {
        // Sixty fixed steps make a second; the frame counts in the tests below rest on that.
        for (int i = 0; i < count; ++i)
            runtime.Frame();
    }
    // A curve with points at the given local positions.
    BezierCurve& Curve(const std::vector<Vector3>& points)
    {
        GameObject& object = GameObject::Create("Curve");
        auto& curve = object.AddComponent<BezierCurve>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& p = GameObject::Create("P" + std::to_string(i)).get_transform();
            p.SetParent(&object.get_transform(), false);
            // Set after the parent, so the position is relative to the curve's object, and moving
            // that object moves the whole curve.
            p.localPosition = points[i];
            curve.PTransArr.emplace_back(p);
        }
        // Called once the list is full, because the coefficients depend on the number of points:
        // three points give 1 2 1.
        curve.Init();
        return curve;
    }
    // The names in the order of the curve's list, which is not by itself the order of the children
    // in the hierarchy.
    std::vector<std::string> Names(const BezierCurve& curve) const
    {
        std::vector<std::string> names;
        for (const auto& p : curve.PTransArr)
            names.push_back(p->get_gameObject().get_name());
        return names;
    }

    // Initialised before the constructor's body runs, so the input source installed there already
    // gets a real state.
    std::shared_ptr<engine::InputState> input = std::make_shared<engine::InputState>();
};

TEST_F(SceneHelperTest, AThreePointCurveHasCoefficientsOneTwoOneAndPassesThroughItsEnds)
{
    auto& curve = Curve({{0, 0, 0}, {1, 2, 0}, {4, 0, 0}});
    // The points are local, so this shift by 10 must show up in each point that GetPN gives.
    curve.get_transform().set_position({10, 0, 0});
    EXPECT_EQ(curve.triangle_ynaghui, (std::vector<int>{1, 2, 1}));
    ExpectNear(curve.GetPN(0), {10, 0, 0});
    ExpectNear(curve.GetPN(1), {14, 0, 0});
    // Traced for x: 0.25 * 0 + 0.5 * 1 + 0.25 * 4 = 1.5, plus the shift of 10. For y only the
    // middle point counts: 0.5 * 2 = 1.
    ExpectNear(curve.GetPN(0.5f), {10 + 0.5f + 1, 1, 0}); // 0.25 P0 + 0.5 P1 + 0.25 P2
    EXPECT_EQ(curve.CreateTriangle(1), (std::vector<int>{1}));
    // The argument is the number of points, and the result has as many coefficients; 0 is the
    // exception and gives two.
    EXPECT_EQ(curve.CreateTriangle(0), (std::vector<int>{1, 1}));
    EXPECT_EQ(curve.CreateTriangle(6), (std::vector<int>{1, 5, 10, 10, 5, 1}));
}

TEST_F(SceneHelperTest, SubNodeKeepsThreePointsAndNodesAreAddedAndInserted)
{
    auto& curve = Curve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // With three points the call is refused: the list stays as it is and a message is logged.
    curve.SubNode();
    EXPECT_EQ(curve.PTransArr.size(), 3u);
    EXPECT_TRUE(Logged("节点数不能小于3！"));
    curve.AddNode();
    EXPECT_EQ(curve.triangle_ynaghui, (std::vector<int>{1, 3, 3, 1}));
    // The text holds the rows that lead up to the result, 1 1 and 1 2 1, but not the row 1 3 3 1
    // itself.
    EXPECT_EQ(curve.str_triangle, " 1 1 \n1 2 1 \n");
    // A node added at the end starts on the position of the one before it, here P2.
    ExpectNear(curve.PTransArr[3]->localPosition, {2, 0, 0});
    // Moved off P2, so that the next check can tell which neighbour an appended node copies.
    curve.PTransArr[3]->localPosition = {3, 0, 0};
    curve.InsertNode(10); // clamped to the count: appended
    EXPECT_EQ(Names(curve), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"}));
    ExpectNear(curve.PTransArr[4]->localPosition, {3, 0, 0});
    curve.InsertNode(0); // takes point 0's place and position
    EXPECT_EQ(curve.PTransArr.size(), 6u);
    // The list and the hierarchy have to agree on the order: the new point is the first child too,
    // and the names are numbered afresh from P0.
    EXPECT_EQ(&curve.get_transform().GetChild(0), curve.PTransArr[0].Get());
    EXPECT_EQ(Names(curve), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4", "P5"}));
    curve.InsertNode(-1);
    EXPECT_TRUE(Logged("添加的索引 不能小于0！"));
    EXPECT_EQ(curve.PTransArr.size(), 6u);
    // A Ref turns false once its object is destroyed. SubNode must therefore remove the point's
    // transform itself, not just its entry in the list, and without waiting for a frame.
    engine::Ref<engine::Transform> last = curve.PTransArr.back();
    curve.SubNode();
    EXPECT_FALSE(last);
    EXPECT_EQ(curve.triangle_ynaghui.size(), 5u);
}

TEST_F(SceneHelperTest, TypewriterAtTwentyShowsTenCharactersInHalfASecond)
{
    GameObject& object = GameObject::Create("Line");
    // Kept inactive while it is put together, so the animation finds the full text when it is
    // switched on; it then empties the label and types the text out.
    object.SetActive(false);
    object.AddComponent<engine::RectTransform>();
    auto& label = object.AddComponent<engine::Text>();
    label.text = "病人心率正常，请继续";
    object.AddComponent<CharAnimation>();
    object.SetActive(true);
    EXPECT_EQ(label.text, "");
    // Twenty characters a second are one every 3 frames: after 29 frames 9 of the 10 are shown,
    // and frame 30 brings the last. The pace counts characters, not the bytes they take.
    Frames(29);
    EXPECT_EQ(label.text, "病人心率正常，请继");
    runtime.Frame();
    EXPECT_EQ(label.text, "病人心率正常，请继续");
    // Once the text is complete, further frames must leave it alone.
    Frames(10);
    EXPECT_EQ(label.text, "病人心率正常，请继续");
    object.SetActive(false);
    object.SetActive(true); // starts over
    EXPECT_EQ(label.text, "");
    Frames(3);
    EXPECT_EQ(label.text, "病");
}

TEST_F(SceneHelperTest, RangeCameraStopsAtOneEdgeWhileMovingOnTheOtherAxis)
{
    auto& camera = GameObject::Create("Camera").AddComponent<CameraRangeMove>();
    camera.MoveSpeed = 6;
    // Centred on 0, 0 and 10 wide and high, so the edges lie at 5 on either side, which is where x
    // has to stop below.
    camera.CameraRange = {0, 0, 10, 10};
    camera.get_transform().set_position({4.9f, 0, -3});
    input->mousePosition = {500, 500};
    input->mouseButtons[0] = true;
    runtime.Frame(); // down: the drag starts here
    // The camera goes against the pointer: 10 pixels to the left at speed 6 for a sixtieth of a
    // second are 1 to the right. From 4.9 that would be 5.9, so x is held at 5 while y still gets
    // its full 0.5.
    input->mousePosition = {490, 495}; // x: +1 wanted, y: +0.5
    runtime.Frame();
    ExpectNear(camera.get_transform().get_position(), {5, 0.5f, -3});
    input->mousePosition = {480, 490};
    runtime.Frame();
    ExpectNear(camera.get_transform().get_position(), {5, 1, -3});
    // The button is let go with the pointer at rest; the long jump that follows must then not move
    // the camera.
    input->mouseButtons[0] = false;
    runtime.Frame();
    input->mousePosition = {0, 0};
    runtime.Frame();
    ExpectNear(camera.get_transform().get_position(), {5, 1, -3});
}

TEST_F(SceneHelperTest, AnimatorRunsBareWhileTheTimelinePlaysAndGetsItsSetUpBack)
{
    GameObject& character = GameObject::Create("Nurse");
    character.SetActive(false);
    auto& animator = character.AddComponent<engine::Animator>();
    auto& director = character.AddComponent<engine::PlayableDirector>();
    // The timeline has to be idle at first, so that the mount is seen giving the animator its
    // controller and avatar before Play takes them away.
    director.playOnAwake = false;
    director.extrapolationMode = engine::DirectorWrapMode::Hold;
    // Five seconds without tracks: far longer than the few frames run here, so the timeline ends
    // only by Stop.
    director.playableAsset = std::make_shared<engine::TimelineAsset>("Scene", std::vector<engine::TimelineTrack>{}, 5.0);
    auto& mount = character.AddComponent<AnimatorMount>();
    mount.timeline = director;
    mount.Controller = std::make_shared<engine::AnimatorController>("Walk", std::vector<engine::AnimatorControllerLayer>{});
    mount.Avatar = std::make_shared<engine::Avatar>("Body");
    character.SetActive(true);
    Frames(3);
    EXPECT_EQ(animator.runtimeAnimatorController, mount.Controller);
    EXPECT_EQ(animator.avatar, mount.Avatar);
    director.Play();
    // One frame is enough for the mount to notice the timeline and clear both controller and
    // avatar.
    runtime.Frame();
    EXPECT_FALSE(mount.IsAttach);
    EXPECT_EQ(animator.runtimeAnimatorController, nullptr);
    EXPECT_EQ(animator.avatar, nullptr);
    director.Stop();
    runtime.Frame();
    // Coming back takes two steps: the flag is set in the first frame after Stop, while the avatar
    // waits a millisecond, which is over only by the next frame, about 17 milliseconds later.
    EXPECT_TRUE(mount.IsAttach);
    EXPECT_EQ(animator.avatar, nullptr); // a millisecond later
    runtime.Frame();
    EXPECT_EQ(animator.avatar, mount.Avatar);
}

TEST_F(SceneHelperTest, BillboardsFaceTheCamera)
{
    auto& eye = GameObject::Create("Eye");
    // The marker is handed no camera, unlike the label, and has to find this one as the main
    // camera.
    eye.tag = "MainCamera";
    eye.AddComponent<engine::Camera>();
    eye.get_transform().set_position({0, 10, 10});
    auto& upright = GameObject::Create("Label").AddComponent<LookAtCamera>();
    upright.TargetCamera = eye.get_transform();
    auto& tilting = GameObject::Create("Marker").AddComponent<MainCameraBillboard>();
    runtime.Frame();
    // The label turns about the vertical axis only and ignores the camera's height. At 180 degrees
    // its forward axis points away from the camera, while the marker's points straight at it, tilt
    // included.
    ExpectNear(upright.get_transform().get_eulerAngles(), {0, 180, 0});
    ExpectNear(tilting.get_transform().get_forward(), glm::normalize(Vector3(0, 1, 1)));
}

TEST_F(SceneHelperTest, SpinAndTimedRemoval)
{
    auto& spinning = GameObject::Create("Fan").AddComponent<Rotate>();
    spinning.get_transform().set_eulerAngles({10, 20, 0});
    auto& doomed = GameObject::Create("Spark").AddComponent<SelfDestroy>();
    doomed.m_time = 0.5f;
    // Held apart from the component, which goes away with its object; the Ref can still be asked
    // afterwards.
    engine::Ref<GameObject> spark = doomed.get_gameObject();
    Frames(30); // it starts in the first frame: half a second after that is the 31st
    EXPECT_TRUE(spark);
    runtime.Frame();
    EXPECT_FALSE(spark);
    Frames(29); // 60 frames in all: a second of spin
    // From 20 to 120 degrees in 60 frames: the default spin is 100 degrees a second about y, and
    // the tilt of 10 about x is kept.
    ExpectNear(spinning.get_transform().get_eulerAngles(), {10, 120, 0});
}

TEST_F(SceneHelperTest, ScriptsReachTheHelpersAndTheirSlots)
{
    // A patched CreateTriangle answers the curve's own Init too.
    Lua("native.hotfix(native.BezierCurve, 'CreateTriangle', function(self, n) return {7} end)");
    // The helper calls Init from C++, and Init calls CreateTriangle: the 7 shows that the patch is
    // reached from native code too, not just from scripts.
    auto& curve = Curve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(curve.triangle_ynaghui, (std::vector<int>{7}));
    // Passing nil takes the patch off, but the curve keeps the 7 until Init works the coefficients
    // out again.
    Lua("native.hotfix(native.BezierCurve, 'CreateTriangle', nil)");
    curve.Init();
    EXPECT_EQ(curve.triangle_ynaghui, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(Lua<bool>("return native.MainCameraBillboard ~= nil and native.LookAtCamera ~= nil"));
}

TEST_F(SceneHelperTest, ScriptsTurnAndAimTransformsAndDrawSeededNumbers)
{
    GameObject& pointer = GameObject::Create("Pointer");
    LuaLoader::get_LuaEnv()->Globals().Set("pointer", &pointer.get_transform());
    // Turning 90 degrees about the vertical makes forward point along +x, so the move of 2 along
    // the object's own z ends at 2, 0, 0. The target lies straight above that, where forward and
    // the usual up direction coincide.
    Lua("pointer:Rotate(native.Vector3(0, 1, 0), 90, native.Transform.Space.World)"
        " pointer:Translate(native.Vector3(0, 0, 2))"
        " pointer:LookAt(native.Vector3(2, 5, 0))");
    ExpectNear(pointer.get_transform().get_position(), {2, 0, 0});
    ExpectNear(pointer.get_transform().get_forward(), {0, 1, 0});
    const std::string seed = std::to_string(engine::Random::get_seed());
    EXPECT_EQ(Lua<std::string>("return tostring(native.Random.seed)"), seed);
    // For whole numbers the upper bound is left out: Range(1, 3) gives 1 or 2.
    EXPECT_TRUE(Lua<bool>("local n = native.Random.Range(1, 3) return n == 1 or n == 2"));
}

TEST_F(SceneHelperTest, SceneObjSetsActivityFromScriptsAndIgnoresNone)
{
    GameObject& door = GameObject::Create("Door");
    LuaLoader::get_LuaEnv()->Globals().Set("door", &door);
    // The second call has no object to act on: it must pass quietly and leave the door switched
    // off.
    Lua("native.SceneObj.SetActive(door, false) native.SceneObj.SetActive(nil, true)");
    EXPECT_FALSE(door.get_activeSelf());
}

TEST_F(SceneHelperTest, BakedLightingIsRecordedAndPutBack)
{
    GameObject& level = GameObject::Create("Level");
    // Inactive until the record is made and the renderers are spoiled, so that switching it on is
    // what puts the lighting back.
    level.SetActive(false);
    // Makes a renderer under the level, or under another object if one is given. The offset of 0.1
    // * index ties each renderer's placement to its own index.
    auto add = [&level](const std::string& name, int index, GameObject* under) -> engine::MeshRenderer& {
        GameObject& object = GameObject::Create(name);
        object.get_transform().SetParent(&(under ? *under : level).get_transform(), false);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.lightmapIndex = index;
        renderer.lightmapScaleOffset = {0.5f, 0.5f, 0.1f * index, 0};
        return renderer;
    };
    auto& wall = add("Wall", 1, nullptr);
    add("Glass", -1, nullptr);
    auto& lamp = add("Lamp", 0, &wall.get_gameObject());
    auto& control = level.AddComponent<LightingDataControl>();
    control.GetMeshs();
    // Glass, with index -1, has no baked map and is left out. Lamp is found although it is nested
    // below Wall, and comes after it.
    EXPECT_EQ(control.lightIndexs, (std::vector<int>{1, 0}));
    EXPECT_EQ(control.meshes.size(), 2u);
    EXPECT_EQ(control.data.size(), 4u);
    auto colour = std::make_shared<engine::Texture2D>("Map", 4, 4);
    auto dir = std::make_shared<engine::Texture2D>("Map", 4, 4);
    // Two colour maps but one direction map: the list is as long as the colours, and the second
    // entry simply has no direction.
    control.Lighttexture2Ds = {colour, colour};
    control.Dirtexture2Ds = {dir};
    // Wiped, so the indices checked after the frame can only come from the record.
    wall.lightmapIndex = lamp.lightmapIndex = -1;
    level.SetActive(true);
    EXPECT_EQ(wall.lightmapIndex, -1); // a frame later
    runtime.Frame();
    EXPECT_EQ(wall.lightmapIndex, 1);
    EXPECT_EQ(lamp.lightmapIndex, 0);
    EXPECT_EQ(wall.lightmapScaleOffset, engine::Vector4(0.5f, 0.5f, 0.1f, 0));
    const auto& lightmaps = engine::LightmapSettings::get_lightmaps();
    ASSERT_EQ(lightmaps.size(), 2u);
    EXPECT_EQ(lightmaps[0].lightmapDir, dir);
    EXPECT_EQ(lightmaps[1].lightmapDir, nullptr);
    EXPECT_EQ(lightmaps[1].lightmapColor, colour);
}

TEST_F(SceneHelperTest, TerrainTakesTheCanvasScaleWithItsHeightsAndLayers)
{
    GameObject& canvas = GameObject::Create("Canvas");
    // Three different factors show which one counts: the size 10, 1, 20 becomes 20, 2, 40, so the
    // x scale of 2 applies to all three axes.
    canvas.get_transform().localScale = {2, 3, 4};
    GameObject& ground = GameObject::Create("Ground");
    ground.SetActive(false);
    ground.get_transform().SetParent(&canvas.get_transform(), false);
    auto& terrain = ground.AddComponent<engine::Terrain>();
    auto data = std::make_shared<engine::TerrainData>("Field");
    data->set_heightmapResolution(5);
    data->set_size({10, 1, 20});
    // A single sample away from the origin, which would show swapped or lost heights in the copy.
    data->SetHeights(2, 3, 1, 1, {0.75f});
    data->set_terrainLayers({std::make_shared<engine::TerrainLayer>("Grass")});
    terrain.terrainData = data;
    auto& adjust = ground.AddComponent<TerrainResolutionAdjust>();
    ground.SetActive(true);
    runtime.Frame();
    EXPECT_EQ(adjust.oldSize, Vector3(10, 1, 20));
    // The terrain must get data of its own, since other terrains may share the original; the
    // checks below cover both the copy and the untouched source.
    ASSERT_NE(terrain.terrainData, data);
    EXPECT_EQ(terrain.terrainData->get_size(), Vector3(20, 2, 40));
    EXPECT_EQ(terrain.terrainData->get_heightmapResolution(), 5);
    EXPECT_EQ(terrain.terrainData->GetHeight(2, 3), 0.75f);
    EXPECT_EQ(terrain.terrainData->get_terrainLayers(), data->get_terrainLayers());
    EXPECT_EQ(data->get_size(), Vector3(10, 1, 20)); // the shared original is untouched
}

} // namespace
} // namespace qel::testing
