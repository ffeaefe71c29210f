// The binding root with real Lua tables: its hooks and their order on both paths, the two table
// modes, registration and pass order, the targeted passes and their wait, the frame-spread
// registration, Close and the release of its references.
#include <string>
#include <vector>

#include "BindingFixture.h"
#include "binding/QelBindingTable.h"
#include "binding/QelItemRoot.h"
#include "binding/QelSceneRoot.h"
#include "script/EventManager.h"

namespace qel::testing {
namespace {

using Strings = std::vector<std::string>;

// Hooks that note their calls in the Lua sequence `hooks`, with what they were called with.
const std::string HookTable = R"(
hooks = {}
local function note(name) return function(arg) hooks[#hooks + 1] = name .. (arg and ('(' .. tostring(arg.name) .. ')') or '') end end
T = { onCreate = note('onCreate'), onShow = note('onShow'), onHide = note('onHide') }
)";

class RootTest : public BindingTest {
protected:
    // Returns every call noted since HookTable ran. Nothing clears the sequence between checks, so
    // each expectation repeats the earlier calls.
    static Strings Hooks() { return Lua<Strings>("return hooks"); }
};

TEST_F(RootTest, BindAtCreationCallsOnCreateThenOnShowInItsFirstFrameAndLogsTheCreation)
{
    Lua(HookTable);
    QelBindingRoot& root = Root("T");
    // Waking the root calls no hook yet on this path; both wait for the first frame.
    EXPECT_TRUE(Hooks().empty());
    runtime.Frame();
    EXPECT_EQ(Hooks(), (Strings{"onCreate", "onShow"}));
    EXPECT_TRUE(Logged("T create."));
    EXPECT_TRUE(Lua<bool>("return T.Content ~= nil and T.Content:GetObject().name == 'T'"));
    root.get_gameObject().SetActive(false);
    root.get_gameObject().SetActive(true);
    runtime.Frame();
    // The root is enabled again, given a frame and then told OnShow directly, yet just one onShow
    // follows the onHide.
    root.OnShow();
    EXPECT_EQ(Hooks(), (Strings{"onCreate", "onShow", "onHide", "onShow"}));
}

TEST_F(RootTest, BindOnEnableCallsOnShowThenOnCreateOnceAndOnHideOnEveryDisable)
{
    Lua(HookTable);
    // The settings are applied before the root wakes, so IsEnableBind already holds at the first
    // enable. Both hooks then run without a frame, and in the opposite order to the creation path.
    QelBindingRoot& root = Root("T", [](QelBindingRoot& r) { r.IsEnableBind = true; });
    EXPECT_EQ(Hooks(), (Strings{"onShow", "onCreate"}));
    // Two disable and enable cycles add two onHide calls and nothing else: binding again on enable
    // repeats neither onShow nor onCreate.
    for (int i = 0; i < 2; ++i) {
        root.get_gameObject().SetActive(false);
        root.get_gameObject().SetActive(true);
        runtime.Frame();
    }
    EXPECT_EQ(Hooks(), (Strings{"onShow", "onCreate", "onHide", "onHide"}));
    EXPECT_FALSE(Logged("T create."));
}

TEST_F(RootTest, ContentObjectModeMakesAFreshInstanceOfTheClassTableOnEveryBind)
{
    Lua(HookTable);
    QelBindingRoot& root = Root("T", [](QelBindingRoot& r) {
        r.IsEnableBind = true;
        r.ContentIsObject = true;
        r.ContentName = "A";
    });
    // The instance sits in the field T.A and has T as its metatable. Because T.__index is T
    // itself, a field missing from the instance is read from the class table. rawget looks at T
    // alone, which proves that Content was put on the instance and not on the class.
    EXPECT_TRUE(Lua<bool>("return getmetatable(T.A) == T and T.__index == T and T.A.name == 'A' and T.A.Content ~= nil "
                          "and rawget(T, 'Content') == nil"));
    // The hooks now receive the instance as their argument, so note appends its name. In the plain
    // table mode they get no argument and only the bare hook names are recorded.
    EXPECT_EQ(Hooks(), (Strings{"onShow(A)", "onCreate(A)"}));
    Lua("first = T.A; T.A.mark = 1");
    root.get_gameObject().SetActive(false);
    root.get_gameObject().SetActive(true);
    // The mark set on the first instance is missing from the second, so the rebind did not reuse
    // it. The old instance still has fields, which shows it was replaced and not emptied; Lua code
    // that kept a reference can go on reading it.
    EXPECT_TRUE(Lua<bool>("return T.A ~= first and T.A.mark == nil and next(first) ~= nil"));
    // pairs visits only the instance's own fields, so the hooks reached through the metatable are
    // not counted.
    EXPECT_EQ(Lua<int>("local n = 0 for k in pairs(T.A) do n = n + 1 end return n"), 2); // name, Content
}

TEST_F(RootTest, AMissingTableIsLoggedAndANameThatIsNotALuaNameMakesNoChunk)
{
    QelBindingRoot& root = Root("Missing");
    // A missing table is reported in the log and leaves the root unbound; creating the root does
    // not throw.
    EXPECT_TRUE(Logged("不存在表：Missing"));
    EXPECT_FALSE(root.IsBound());
    Lua("T = {}");
    engine::GameObject& object = Inactive("Bad");
    auto& bad = object.AddComponent<QelBindingRoot>();
    bad.LuaTableName = "T";
    bad.ContentIsObject = true;
    // Pasted into a Lua assignment, this text would end it early and run a second statement that
    // clears os. The name is refused with an exception before any Lua runs, which the last check
    // confirms: os is still there and T.A was never set.
    bad.ContentName = "A = 1; os = nil --";
    EXPECT_THROW(bad.SetRootTable("Bad", nullptr), std::invalid_argument);
    EXPECT_TRUE(Lua<bool>("return os ~= nil and T.A == nil"));
}

} // namespace
} // namespace qel::testing

namespace qel::testing {
namespace {

// Fixture for passes over a root bound to a table with three plain numbers. Probes write
// name=value to the journal when they are refreshed, so the journal shows both which bindings a
// pass reached and in what order.
class PassTest : public BindingTest {
protected:
    void SetUp() override
    {
        Lua("T = { a = 1, b = 2, c = 3 }");
        root = &Root("T");
    }
    // Empties the journal as it reads it, so each expectation covers only what happened since the
    // previous call.
    Strings Passed()
    {
        Strings passed = Journal();
        Journal().clear();
        return passed;
    }

    QelBindingRoot* root = nullptr;
};

TEST_F(PassTest, LowerCallIndexFirstAndEqualIndexesInRegistrationOrder)
{
    AddProbe(root->get_gameObject(), "x", "a");
    AddProbe(root->get_gameObject(), "y", "b");
    AddProbe(root->get_gameObject(), "z", "c");
    runtime.Frame();
    root->UpdateView();
    EXPECT_EQ(Passed(), (Strings{"x=1", "y=2", "z=3"}));

    // Both are registered after x, y and z, but an index of 50 still moves the first one to the
    // front of the next pass. Registration order decides only between equal indexes.
    AddProbe(root->get_gameObject(), "first", "a", 50);
    AddProbe(root->get_gameObject(), "last", "c", 100);
    runtime.Frame();
    root->UpdateView();
    const Strings passed = Passed();
    ASSERT_EQ(passed.size(), 5u);
    EXPECT_EQ(passed.front(), "first=1");
}

// A binding that registers another one from inside its own refresh, which makes the root's
// collection grow while a pass is walking it.
class Registrar final : public QelBindSingle {
    QEL_CLASS(Registrar, (QelBindSingle), (), (), ())
    void UpdateView() override
    {
        QelBindSingle::UpdateView();
        Journal().push_back("registrar");
        if (late)
            BoundRoot()->Register(std::exchange(late, nullptr));
    }
    QelBinding* late = nullptr;
};

TEST_F(PassTest, ABindingRegisteredDuringAPassIsSortedAfterThePass)
{
    AddProbe(root->get_gameObject(), "p", "a", 100);
    engine::GameObject& object = Inactive("r", &root->get_gameObject());
    auto& registrar = object.AddComponent<Registrar>();
    registrar.CallIndex = 200;
    object.SetActive(true);
    runtime.Frame();
    // Not active, so it registers only through the registrar, in the middle of the pass.
    engine::GameObject& lateObject = Inactive("late", &root->get_gameObject());
    auto& late = lateObject.AddComponent<Probe>();
    late.Path = "b";
    late.CallIndex = 10;
    // Its object stays inactive, so without this flag both passes would skip it and the test could
    // not see its place in the order.
    late.NotActiveCall = true;
    registrar.late = &late;
    root->UpdateView();
    // The newcomer is still reached by the running pass, but at its end, despite having the lowest
    // index. Sorting comes afterwards, so the next pass runs by index: late at 10, p at 100,
    // registrar at 200.
    EXPECT_EQ(Passed(), (Strings{"p=1", "registrar", "late=2"}));
    root->UpdateView();
    EXPECT_EQ(Passed(), (Strings{"late=2", "p=1", "registrar"}));
}

TEST_F(PassTest, InactiveBindingsAreSkippedUnlessNotActiveCallAndTargetedPassesReachOnlyTheirField)
{
    Probe& a = AddProbe(root->get_gameObject(), "a", "a");
    Probe& hidden = AddProbe(root->get_gameObject(), "hidden", "b");
    Probe& kept = AddProbe(root->get_gameObject(), "kept", "b");
    engine::GameObject& multiObject = Inactive("multi", &root->get_gameObject());
    // This binding listens to both a and b, yet only the full pass refreshes it. The targeted
    // passes below name both fields and leave it out.
    multiObject.AddComponent<MultiProbe>().Paths = {"a", "b"};
    multiObject.SetActive(true);
    runtime.Frame();
    hidden.get_gameObject().SetActive(false);
    kept.get_gameObject().SetActive(false);
    // hidden and kept share a field and are both inactive, so this flag alone explains why one is
    // refreshed and the other is not.
    kept.NotActiveCall = true;
    root->UpdateView();
    EXPECT_EQ(Passed(), (Strings{"a=1", "kept=2", "multi:multiple"}));
    Lua("T.a = 'one'");
    root->UpdateFiled("a");
    EXPECT_EQ(Passed(), (Strings{"a=one"}));
    // The names are handled in list order. The empty one refreshes nothing and the repeated b is
    // not merged, so kept runs twice, once on each side of a.
    root->UpdateList(Lua<lua::LuaTable>("return { 'b', '', 'a', 'b' }"));
    EXPECT_EQ(Passed(), (Strings{"kept=2", "a=one", "kept=2"}));
    EXPECT_EQ(a.Values.size(), 1u);
}

TEST_F(PassTest, AFieldWithoutABindingWaitsForNewBindingsThenGivesUpSilently)
{
    root->WaitForFiled = true;
    // The limit is counted in frames. The first wait below ends early because a binding arrives;
    // the second runs the full 30.
    root->WaitTimeoutFram = 30;
    Probe& hidden = AddProbe(root->get_gameObject(), "hidden", "b");
    runtime.Frame();
    hidden.get_gameObject().SetActive(false); // an inactive binding counts as none found
    root->UpdateFiled("b");
    root->UpdateFiled("c"); // a wait is running: no second one
    // Five frames without a new binding leave the wait running and refresh nothing, so time alone
    // does not trigger the update.
    for (int frame = 0; frame < 5; ++frame)
        runtime.Frame();
    EXPECT_TRUE(Passed().empty());
    AddProbe(root->get_gameObject(), "arrived", "b");
    runtime.Frame(); // registers, then the wait sees the change and updates the field
    EXPECT_EQ(Passed(), (Strings{"arrived=2"}));

    const std::size_t logged = log.size();
    root->UpdateFiled("c");
    // After 29 of the 30 frames the wait is still open. The probe is added just before the last
    // one, which is too late for it to be refreshed.
    for (int frame = 0; frame < 29; ++frame)
        runtime.Frame();
    AddProbe(root->get_gameObject(), "tooLate", "c");
    runtime.Frame();
    runtime.Frame();
    EXPECT_TRUE(Passed().empty());
    // Giving up writes nothing to the log, so a script gets no sign that its field was never
    // shown.
    EXPECT_EQ(log.size(), logged);
    // The binding is registered by now, so this call finds it and refreshes it at once without
    // waiting.
    root->UpdateFiled("c");
    EXPECT_EQ(Passed(), (Strings{"tooLate=3"}));
}

TEST_F(PassTest, AHostSpreadsTheBindingListOverFramesOneThenTenPerFrame)
{
    Lua("L = { a = 1 }");
    engine::GameObject& object = Inactive("L");
    auto& listed = object.AddComponent<QelBindingRoot>();
    listed.IsEnableBind = true;
    listed.RegisterList = true;
    listed.RegisterFram = true;
    for (int i = 0; i < 25; ++i) {
        engine::GameObject& child = Inactive("b" + std::to_string(i), &object);
        auto& probe = child.AddComponent<Probe>();
        probe.Path = "a";
        probe.Root = &listed;
        listed.BindingList.push_back(&probe);
    }
    // RegisterFram is set here too, but spreading needs a host to run on. Binding on enable
    // supplies none, so all 25 are registered during activation and the list is emptied.
    object.SetActive(true); // bound without a host: all at once
    EXPECT_EQ(listed.get_BindingCount(), 25);
    EXPECT_TRUE(listed.BindingList.empty());

    Lua("M = { a = 1 }");
    engine::GameObject& spread = Inactive("M(Clone)"); // a copy: its creation binds nothing
    auto& host = spread.AddComponent<QelBindingRoot>();
    host.RegisterList = true;
    host.RegisterFram = true;
    for (int i = 0; i < 25; ++i)
        host.BindingList.push_back(&Inactive("m" + std::to_string(i), &spread).AddComponent<Probe>());
    spread.SetActive(true);
    engine::GameObject& hostObject = engine::GameObject::Create("Host");
    auto& routineHost = hostObject.AddComponent<Probe>();
    // The host is a component on another, active object, passed in to carry the work over the
    // following frames. One binding is registered before this call returns.
    host.SetRootTable("M", &routineHost);
    std::vector<int> counts{host.get_BindingCount()};
    for (int frame = 0; frame < 4; ++frame) {
        runtime.Frame();
        counts.push_back(host.get_BindingCount());
    }
    // The first count is taken before any frame. Two frames then add ten each, the third adds the
    // remaining four (1 + 10 + 10 + 4 = 25), and the fourth finds nothing left.
    EXPECT_EQ(counts, (std::vector<int>{1, 11, 21, 25, 25}));
    EXPECT_TRUE(host.BindingList.empty());
}

TEST_F(PassTest, AListedBindingThatNeverWokeLeavesTheRootWhenDestroyed)
{
    Lua("L = { a = 'listed' }");
    engine::GameObject& object = Inactive("L");
    auto& listed = object.AddComponent<QelBindingRoot>();
    listed.RegisterList = true;
    engine::GameObject& asleep = Inactive("asleep", &object);
    // The child stays inactive when its parent is activated, so it is registered through
    // BindingList and not by waking up.
    asleep.SetActive(false);
    auto& probe = asleep.AddComponent<Probe>();
    probe.Path = "a";
    // Lets a pass reach the sleeping binding. The journal entry before the destruction then proves
    // that the later silence comes from being destroyed and not from being inactive.
    probe.NotActiveCall = true;
    listed.BindingList.push_back(&probe);
    object.SetActive(true);
    ASSERT_EQ(listed.get_BindingCount(), 1);
    listed.UpdateView();
    EXPECT_EQ(Passed(), (Strings{"asleep=listed"}));
    engine::Object::DestroyImmediate(&asleep);
    listed.UpdateView(); // destroyed, not yet freed: not refreshed
    runtime.Frame();     // freed: it has left the root
    EXPECT_EQ(listed.get_BindingCount(), 0);
    listed.UpdateView();
    EXPECT_TRUE(Passed().empty());
}

TEST_F(PassTest, CloseRunsTheBindingsDisableHandlingAndClearsContent)
{
    engine::GameObject& itemObject = Inactive("item", &root->get_gameObject());
    auto& item = itemObject.AddComponent<QelItemRoot>();
    itemObject.SetActive(true);
    Probe& inItem = AddProbe(itemObject, "inItem", "a");
    Probe& plain = AddProbe(root->get_gameObject(), "plain", "a");
    runtime.Frame();
    // The probe sits on the item's object, so it binds to the item root there and not to the outer
    // root further up.
    EXPECT_EQ(inItem.BoundRoot(), &item);
    EXPECT_TRUE(inItem.IsItem());
    // The item reads its own table, so the probe shows x although T.a is 1.
    item.SetLuaTable(Lua<lua::LuaTable>("return { a = 'x' }"));
    item.UpdateView();
    EXPECT_EQ(Passed(), (Strings{"inItem=x"}));
    item.Close();
    // Closing the item takes the table away from its binding. Closing the outer root below leaves
    // the plain binding's table valid and removes Content from T, so the two kinds of binding must
    // not be assumed to end in the same state.
    EXPECT_FALSE(inItem.Table().IsValid());
    root->Close();
    EXPECT_TRUE(plain.Table().IsValid());
    EXPECT_TRUE(Lua<bool>("return T.Content == nil"));
}

TEST_F(PassTest, LuaEnvDisposeReleasesEveryReferenceWhileTheEnvironmentExists)
{
    Probe& probe = AddProbe(root->get_gameObject(), "p", "a");
    engine::GameObject& tableObject = Inactive("holder");
    tableObject.AddComponent<QelBindingTable>().TableName = "T";
    tableObject.SetActive(true);
    runtime.Frame();
    auto& holder = *tableObject.GetComponent<QelBindingTable>();
    ASSERT_TRUE(holder.Table().IsValid());
    ASSERT_TRUE(probe.Table().IsValid());
    LuaLoader::DisposeLuaEnv();
    // References are held in three places, the root, its binding and the separate table holder,
    // and each must have let go once disposal returns. The root also drops its registrations.
    EXPECT_FALSE(root->IsBound());
    EXPECT_FALSE(probe.Table().IsValid());
    EXPECT_FALSE(holder.Table().IsValid());
    EXPECT_EQ(root->get_BindingCount(), 0);
    engine::Object::DestroyImmediate(&root->get_gameObject()); // nothing left on the bus to fail
    EventManager::ExecuteEvent("LuaEnvDispose");
}

TEST_F(PassTest, ContentObjectBindingsReadTheClassTableThroughTheInstance)
{
    Lua("C = { shared = 'class' }");
    QelBindingRoot& objectRoot = Root("C", [](QelBindingRoot& r) {
        r.ContentIsObject = true;
        r.ContentName = "I";
    });
    AddProbe(objectRoot.get_gameObject(), "p", "shared");
    runtime.Frame();
    objectRoot.UpdateView();
    EXPECT_EQ(Passed(), (Strings{"p=class"}));
}

TEST_F(PassTest, ASceneRootFindsChildrenAndDrawsPositionsOnItsSquare)
{
    engine::GameObject& object = Inactive("Ward");
    auto& scene = object.AddComponent<QelSceneRoot>();
    object.SetActive(true);
    engine::GameObject& bed = engine::GameObject::Create("Bed");
    bed.get_transform().SetParent(&object.get_transform(), false);
    object.get_transform().set_position({10, 20, 30});
    EXPECT_EQ(scene.GetChild("Bed"), &bed.get_transform());
    EXPECT_EQ(scene.GetChild("None"), nullptr);
    // The draws are random, so the bound is checked on fifty of them. The argument is the full
    // side of a square centred on the object: a side of 4 around (10, 20) allows x from 8 to 12
    // and y from 18 to 22, while z stays at 30.
    for (int i = 0; i < 50; ++i) {
        const engine::Vector3 p = scene.GetRandomPos(4);
        EXPECT_LE(std::abs(p.x - 10), 2.0f);
        EXPECT_LE(std::abs(p.y - 20), 2.0f);
        EXPECT_EQ(p.z, 30);
    }
}

} // namespace
} // namespace qel::testing
