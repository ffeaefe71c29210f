// Pointer, mouse, key, collider, trigger, button and scroll bindings, driven by input scripts
// through the real event system and physics events: each calls its function on its own event
// only, with the arguments its kind passes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PointerScene.h"
#include "bindings/QelBindButtonEvent.h"
#include "bindings/QelBindCollisionEvent.h"
#include "bindings/QelBindInputControl.h"
#include "bindings/QelBindModelClickEnabled.h"
#include "bindings/QelBindObject2DEvent.h"
#include "bindings/QelBindWorldClick.h"
#include "engine/media/BoxCollider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"

namespace qel::testing {
namespace {

// Gives the tests a camera, a root over the table World and a Lua recorder. A test stores
// functions made by note in its table, adds bindings that name them, plays an input script and
// runs past its last frame, then compares the list calls with what it expects. The list keeps the
// order of the calls and is not cleared within a test.
class PointerBindingTest : public PointerScene {
protected:
    // The recorder counts arguments with select, so even a trailing nil would be noted. An entry
    // that ends at its colon, such as "Up:", therefore proves that nothing was passed.
    PointerBindingTest()
    {
        // note(name) makes a function that notes "name:arg,arg" (numbers as %g, vectors as x,y,z).
        Lua(R"(calls = {}
            function note(name)
                return function(...)
                    local parts = {}
                    for i = 1, select('#', ...) do
                        local v = select(i, ...)
                        if type(v) == 'userdata' then v = string.format('%g,%g,%g', v.x, v.y, v.z) end
                        if type(v) == 'number' then v = string.format('%g', v) end
                        parts[#parts + 1] = tostring(v)
                    end
                    calls[#calls + 1] = name .. ':' .. table.concat(parts, ',')
                end
            end
            World = {})");
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        camera = &cameraObject.AddComponent<engine::Camera>();
        world = &Root("World");
    }

    // A binding on a new object under the world root at position, set up before it wakes.
    template <class T>
    T& AddBinding(const std::string& name, engine::Vector3 position, const std::function<void(T&)>& settings)
    {
        // The object stays inactive while the component is added and its settings are filled in,
        // so waking finds them complete. Components a test adds after this returns go onto an
        // object that is already active.
        engine::GameObject& object = Inactive(name, &world->get_gameObject());
        object.get_transform().set_position(position);
        auto& binding = object.AddComponent<T>();
        settings(binding);
        object.SetActive(true);
        return binding;
    }

    std::vector<std::string> Calls() { return Lua<std::vector<std::string>>("return calls"); }
    long CallsOf(const std::string& call)
    {
        const auto calls = Calls();
        return std::ranges::count(calls, call);
    }

    engine::Camera* camera = nullptr;
    QelBindingRoot* world = nullptr;
};

TEST_F(PointerBindingTest, APointerInterfaceCallsOnItsOwnEventOnlyAndPointerUpPassesNothing)
{
    // The functions are in the Panel table before the panel is placed, so its root finds them from
    // its first pass.
    Lua("for _, n in ipairs({'Down', 'Up', 'Click', 'Enter'}) do Panel = Panel or {} Panel['on' .. n] = note(n) end");
    // The name serves three times: for the object, for the function after "on", and in the
    // recorded call. The elements are 100 wide and 200 apart, so a click lands on one of them.
    const auto element = [](const char* name, float x, const char* kind, int luaref) {
        return fmt::format(R"({{"name": "{}", "components": [{}, {{"type": "Image"}},
            {{"type": "QelBindIPointerInterface", "FunctionName": "on{}", "PointerEventType": "{}", "Luaref": {}}}]}})",
                           name, Rect(x, 500, 100, 100), name, kind, luaref);
    };
    Place(fmt::format(R"({{"name": "Panel", "components": [{}, {{"type": "QelBindingRoot"}}], "children": [{}, {}, {}, {}]}})",
                      Stretched, element("Down", 200, "PointerDown", 11), element("Up", 400, "PointerUp", 12),
                      element("Click", 600, "PointerClick", 13), element("Enter", 800, "PointerEnter", 14)));
    // A click brings the pointer onto the element, presses and releases, so an element sees
    // several kinds of event and must answer just the one it is set to.
    PlayInput(R"({"frame": 5, "action": "click", "path": "Canvas/Panel/Down"}
{"frame": 10, "action": "click", "path": "Canvas/Panel/Up"}
{"frame": 15, "action": "click", "path": "Canvas/Panel/Click"}
{"frame": 20, "action": "click", "path": "Canvas/Panel/Enter"})");
    RunUntil(25);
    // Luaref comes back as the argument, a different number per element, so a mix-up would show.
    // Up has 12 set and still passes nothing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Down:11", "Up:", "Click:13", "Enter:14"}));
}

TEST_F(PointerBindingTest, MouseAndKeyTypesFireOnTheirInputWithThePointersWorldPosition)
{
    // The button goes down in frame 5 and is released in frame 9, so it is held in frames 5, 6, 7
    // and 8: four calls for the held types and one for MouseDown. The right-button types expect
    // none because the script never presses that button.
    const struct {
        EmEventType type;
        std::vector<std::string> calls;
    } cases[] = {
        {EmEventType::MouseDown, {"MouseDown:0,0,10"}},
        // "up" and "click" fire in every frame the button is held, not on release.
        {EmEventType::MouseUp, std::vector<std::string>(4, "MouseUp:0,0,10")},
        {EmEventType::MouseClick, std::vector<std::string>(4, "MouseClick:0,0,10")},
        {EmEventType::MouseRight, {}},
        {EmEventType::MouseRightDown, {}},
        {EmEventType::KeyCode, {"KeyCode:"}},
        {EmEventType::KeyCodeDown, {"KeyCodeDown:"}},
        {EmEventType::KeyCodeUp, {"KeyCodeUp:"}},
    };
    for (const auto& c : cases) {
        // The enumerator's name becomes the object's name, the function's name and the recorded
        // name, so a new case needs nothing but a row in the table.
        const std::string name(boost::describe::enum_to_string(c.type, "?"));
        Lua("World.on" + name + " = note('" + name + "')");
        AddBinding<QelBindObject2DEvent>(name, {0, 0, 10}, [&](QelBindObject2DEvent& b) {
            b.FunctionName = "on" + name;
            b.EventTpye = c.type;
            // The key is set on the mouse types too, and they must ignore it: their expected lists
            // hold mouse calls alone.
            b.KeyCode = engine::KeyCode::Space;
            b.Camera = engine::Ref<engine::Camera>(camera);
        });
    }
    // The pointer at 960,540 comes out as x 0, y 0 in the world, and z is 10 like the bindings'
    // own position, hence "0,0,10".
    PlayInput(R"({"frame": 5, "action": "move", "x": 960, "y": 540}
{"frame": 5, "action": "press"}
{"frame": 9, "action": "release"}
{"frame": 12, "action": "key", "key": "Space"})");
    RunUntil(15);
    const auto calls = Calls();
    for (const auto& c : cases) {
        // The colon belongs to the prefix. Without it "KeyCode" would also collect the calls of
        // KeyCodeDown and KeyCodeUp, and "MouseRight" those of MouseRightDown.
        const std::string prefix = std::string(boost::describe::enum_to_string(c.type, "?")) + ":";
        std::vector<std::string> own;
        // Comparing per type leaves the order between different bindings in the same frame open,
        // while repeated calls of one type are still counted.
        std::ranges::copy_if(calls, std::back_inserter(own), [&](const std::string& s) { return s.starts_with(prefix); });
        EXPECT_EQ(own, c.calls) << prefix;
    }
}

TEST_F(PointerBindingTest, OverUiOnlyACoverGuiBindingFires)
{
    // The cover is 200 by 200 at the very point that is clicked below, so the pointer is over UI
    // when the button goes down.
    Place(fmt::format(R"({{"name": "Cover", "components": [{}, {{"type": "Image"}}]}})", Rect(960, 540, 200, 200)));
    Lua("World.under = note('under') World.over = note('over')");
    // The two bindings differ in IsCoverGUI and their function alone, so that flag must account
    // for the different result.
    for (const bool cover : {false, true})
        AddBinding<QelBindObject2DEvent>(cover ? "over" : "under", {0, 0, 10}, [&](QelBindObject2DEvent& b) {
            b.FunctionName = cover ? "over" : "under";
            b.EventTpye = EmEventType::MouseDown;
            b.IsCoverGUI = cover;
            b.Camera = engine::Ref<engine::Camera>(camera);
        });
    PlayInput(R"({"frame": 5, "action": "click", "x": 960, "y": 540})");
    RunUntil(8);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"over:0,0,10"}));
}

TEST_F(PointerBindingTest, ColliderTypesFireOnTheirColliderEventWithNoArguments)
{
    Lua("World.down = note('down') World.up = note('up')");
    auto& down = AddBinding<QelBindObject2DEvent>("Knob", {0, 0, 10}, [](QelBindObject2DEvent& b) {
        b.FunctionName = "down";
        b.EventTpye = EmEventType::MouseDownCollider;
    });
    // The object is already active, so this binding gets its settings after it is added, not
    // before as in AddBinding. They are in place well before the click in frame 5.
    auto& up = down.get_gameObject().AddComponent<QelBindObject2DEvent>();
    up.FunctionName = "up";
    up.EventTpye = EmEventType::MouseUpCollider;
    // The collider is what the click by path has to hit; these events come from physics, not from
    // the UI.
    down.get_gameObject().AddComponent<engine::BoxCollider>().size = {2, 2, 2};
    PlayInput(R"({"frame": 5, "action": "click", "path": "World/Knob"})");
    RunUntil(8);
    // Unlike MouseDown and MouseUp, these types pass no position, and no camera is set for them.
    // The up type also fires once, on release, not in each held frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down:", "up:"}));
}

TEST_F(PointerBindingTest, RightColliderTypesFireOnlyWhileThePointerIsOverTheCollider)
{
    Lua("World.right = note('right')");
    auto& knob = AddBinding<QelBindObject2DEvent>("Knob", {0, 0, 10}, [&](QelBindObject2DEvent& b) {
        b.FunctionName = "right";
        b.EventTpye = EmEventType::MouseRightDownCollider;
        b.Camera = engine::Ref<engine::Camera>(camera);
    });
    knob.get_gameObject().AddComponent<engine::BoxCollider>().size = {2, 2, 2};
    // Button 1 is pressed twice: in frame 7 with the pointer on the box and in frame 12 after it
    // has moved to 100,100, off the box. One call in total means the second press was ignored.
    PlayInput(R"({"frame": 5, "action": "move", "x": 960, "y": 540}
{"frame": 7, "action": "press", "button": 1}
{"frame": 8, "action": "release", "button": 1}
{"frame": 10, "action": "move", "x": 100, "y": 100}
{"frame": 12, "action": "press", "button": 1}
{"frame": 13, "action": "release", "button": 1})");
    RunUntil(15);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"right:0,0,10"}));
}

TEST_F(PointerBindingTest, AWorldClickTogglesItsCircleAndTheTableSetsTheToggle)
{
    Lua("World.onPick = note('pick')");
    auto& click = AddBinding<QelBindWorldClick>("Valve", {0, 0, 10}, [](QelBindWorldClick& b) {
        b.Path = "picked";
        b.EventFuncName = "onPick";
    });
    // The ring is a child of the binding's object, so it can be made and assigned only after
    // AddBinding has returned.
    engine::GameObject& ring = Inactive("Ring", &click.get_gameObject());
    click.SelectCircle = engine::Ref<engine::GameObject>(ring);
    click.get_gameObject().AddComponent<engine::BoxCollider>().size = {2, 2, 2};
    PlayInput(R"({"frame": 5, "action": "click", "path": "World/Valve"}
{"frame": 10, "action": "click", "path": "World/Valve"}
{"frame": 20, "action": "click", "path": "World/Valve"})");
    // Running in stages lets the test look at the ring between the clicks of frames 5 and 10: the
    // first shows it, the second hides it.
    RunUntil(7);
    EXPECT_TRUE(ring.get_activeSelf());
    RunUntil(12);
    EXPECT_FALSE(ring.get_activeSelf());
    // The second click left the toggle off. The table turns it on here, so the click in frame 20
    // must report false; had the pass not reached the toggle, it would report true.
    Lua("World.picked = true World.Content:UpdateView()");
    EXPECT_TRUE(click.Toggle());
    RunUntil(22);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"pick:true,picked", "pick:false,picked", "pick:false,picked"}));
}

TEST_F(PointerBindingTest, ACollisionEventCallsOnceWhenTheNamedObjectEntersTheTrigger)
{
    Lua("World.onHit = note('hit')");
    // The trigger sits at x 100 while the two other objects start away from it, so each of them
    // enters by being moved.
    auto& port = AddBinding<QelBindCollisionEvent>("Port", {100, 0, 0}, [](QelBindCollisionEvent& b) {
        b.FunctionName = "onHit";
        b.TargetObjName = "Needle";
    });
    port.get_gameObject().AddComponent<engine::BoxCollider>().isTrigger = true;
    engine::GameObject& other = engine::GameObject::Create("Other");
    other.AddComponent<engine::BoxCollider>();
    engine::GameObject& needle = engine::GameObject::Create("Needle");
    needle.AddComponent<engine::BoxCollider>();
    // A frame with everything apart comes first, so that the later moves count as entering.
    runtime.Frame();
    other.get_transform().set_position({100, 0, 0});
    runtime.Frame();
    EXPECT_TRUE(Calls().empty());
    // Half a unit off centre still overlaps the trigger. Needle then stays inside for three
    // frames, and the single call shows that staying does not repeat it.
    needle.get_transform().set_position({100.5f, 0, 0});
    for (int frame = 0; frame < 3; ++frame)
        runtime.Frame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hit:"}));
}

TEST_F(PointerBindingTest, AButtonEventKeepsOneListenerForTheLatestFunction)
{
    Lua("Dialog = { onOk = note('first') }");
    engine::GameObject& dialog = Place(fmt::format(
        R"({{"name": "Dialog", "components": [{}, {{"type": "QelBindingRoot"}}],
          "children": [{{"name": "Ok", "components": [{}, {{"type": "Image"}}, {{"type": "Button"}},
                         {{"type": "QelBindButtonEvent", "FunctionName": "onOk"}}]}}]}})",
        Stretched, Rect(500, 500, 200, 80)));
    PlayInput(R"({"frame": 5, "action": "click", "path": "Canvas/Dialog/Ok"}
{"frame": 10, "action": "click", "path": "Canvas/Dialog/Ok"})");
    RunUntil(8);
    // The function is replaced and two passes follow. If a pass added a listener without dropping
    // the old one, the second click would note more than "second:".
    Lua("Dialog.onOk = note('second') Dialog.Content:UpdateView() Dialog.Content:UpdateView()");
    RunUntil(13);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first:", "second:"}));
    // The count is checked as well, since a leftover listener that does nothing would not show in
    // the calls.
    EXPECT_EQ(dialog.get_transform().Find("Ok")->GetComponent<engine::Button>()->onClick.GetRuntimeListenerCount(), 1);
}

TEST_F(PointerBindingTest, AModelClickEnabledBindingEnablesItsTargetAsTheTableSays)
{
    engine::GameObject& model = engine::GameObject::Create("Model");
    auto& collider = model.AddComponent<engine::BoxCollider>();
    // The target is on an object outside the World root; the binding reaches it by reference. With
    // BoolValue true, clickable = true enables the collider and false disables it.
    AddBinding<QelBindModelClickEnabled>("Switch", {0, 0, 0}, [&](QelBindModelClickEnabled& b) {
        b.Path = "clickable";
        b.CheckType = EmCheckType::Bool;
        b.BoolValue = true;
        b.Target = engine::Ref<engine::Component>(collider);
    });
    runtime.Frame();
    // Going back to false after true shows that the binding switches both ways.
    for (const bool clickable : {false, true, false}) {
        Lua(std::string("World.clickable = ") + (clickable ? "true" : "false") + " World.Content:UpdateView()");
        EXPECT_EQ(collider.get_enabled(), clickable);
    }
}

TEST_F(PointerBindingTest, TheScrollWheelCallsOnlyTheFirstPathsFirstFunction)
{
    Lua("World.first = note('first') World.second = note('second')");
    auto& control = AddBinding<QelBindInputControl>("Zoom", {0, 0, 0}, [](QelBindInputControl& b) {
        b.Paths = {"first", "second"};
    });
    runtime.Frame();
    // The first pass takes the function for "first", and the second pass does not pick up its
    // replacement, so the calls below still read "first".
    Lua("World.Content:UpdateView() World.first = note('replaced') World.Content:UpdateView()");
    // The second path does have its function, so its silence below is not due to a missing one.
    EXPECT_TRUE(control.HasFunctionFor("second"));
    PlayInput(R"({"frame": 5, "action": "scroll", "y": 2}
{"frame": 8, "action": "scroll", "y": -1})");
    RunUntil(10);
    // The function gets a tenth of the scripted scroll with its sign kept: 2 gives 0.2 and -1
    // gives -0.1.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first:0.2", "first:-0.1"}));
}

} // namespace
} // namespace qel::testing
