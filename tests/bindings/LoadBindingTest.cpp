// The bindings that load content, against a real package built from a content source and read
// offline from the built-in folder: preloading one asset per request, the load queue of a bench
// template (its entries read from the template file, each copy placed, shown and handed to Lua),
// the object created on demand, and an object moved into a holder.
#include "../assets/AssetTestSupport.h"
#include "ProcedureBindingFixture.h"
#include "assets/PackageWriter.h"
#include "bindings/ProcedureBindingTypes.h"
#include "bindings/QelBindCreateObject.h"
#include "bindings/QelBindEnchaseObject.h"
#include "bindings/QelBindLoadObject.h"
#include "bindings/QelBindPreloading.h"
#include "content/AssetProxy.h"
#include "content/ContentScrambler.h"
#include "engine/Instantiate.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;
using assets::testing::TempFolder;
using assets::testing::WriteText;
using engine::testing::PumpResult;
using engine::testing::PumpUntil;

// Exercises the loading bindings against a package that SetUp writes to a temporary folder and
// opens offline. Each test makes a root over a Lua table T, changes its fields, calls UpdateView
// so the bindings read them, and runs frames until the asynchronous loads have finished. Results
// are checked both in the scene and in what the Lua callbacks recorded. The asset proxy is used
// through static calls, so SetUp must configure it before starting it, and TearDown shuts it down
// again for the next test.
class LoadTest : public ProcedureBindingTest {
protected:
    void SetUp() override
    {
        // Has to come before the bench template is instantiated, since the template names its
        // component by a type string.
        RegisterProcedureBindingTypes(engine::TypeRegistry::Default());
        const fs::path source = temp.path / "source";
        // The bundle covers both folders. Tests ask for assets by the path below Assets, such as
        // Tools/Scalpel.prefab.
        WriteText(source / "packages.json", R"({"packages": [{"name": "Common", "bundles": [
            {"name": "case.bundle", "paths": ["Assets/Tools", "Assets/Case"]}]}]})");
        WriteText(source / "Assets/Tools/Scalpel.prefab", R"({"name": "Scalpel", "children": [{"name": "Blade"}]})");
        WriteText(source / "Assets/Tools/Gauze.prefab", R"({"name": "Gauze"})");
        // The three entries cover a full placement under a given Parent, an asset that is not in
        // the package, and an entry with neither Parent nor placement. The missing one sits in the
        // middle to show that the queue goes on past it.
        WriteText(source / "Assets/Case/Bench.prefab", R"({"name": "Bench", "children": [{"name": "Tray"},
            {"name": "Loader", "components": [{"type": "QelBindLoadObject", "Path": "load", "CheckType": "Bool",
              "BoolValue": true, "LoadList": [
                {"AssetBundleName": "Tools/Scalpel.prefab", "IsShowPath": "showScalpel", "CallbackFuncPath": "onScalpel",
                 "Parent": {"ref": "Bench/Tray", "component": "Transform"}, "LocalPosition": [1, 2, 3],
                 "LocalEuler": [0, 90, 0], "LocalScale": [2, 2, 2]},
                {"AssetBundleName": "Tools/Missing.prefab", "IsShowPath": ""},
                {"AssetBundleName": "Tools/Gauze.prefab", "IsShowPath": "showGauze", "CallbackFuncPath": "onGauze"}]}]}]})");
        const fs::path shipped = temp.path / "builtin" / AssetProxy::BuiltinFolderName;
        // The package is written with the same ScrambleSettings that Configure receives below;
        // reader and writer have to agree on them.
        assets::WritePackage(assets::ReadPackagePlan(source, "Common"), "1", shipped, ContentScrambler(ScrambleSettings{}));
        // Configure takes the builtin folder itself, while the package was written one level down,
        // in BuiltinFolderName.
        AssetProxy::Configure({temp.path / "cache", temp.path / "builtin", source, ScrambleSettings{}, BuildPlatform::Desktop, {}, nullptr});
        auto start = AssetProxy::StartAssetEngine(PlayMode::Offline, "", "", "");
        // Starting is asynchronous, so frames are pumped until it has a result. A fatal failure in
        // SetUp keeps the test body from running against a proxy that did not start.
        ASSERT_TRUE(PumpResult(runtime, start));
    }
    // Runs before the fixture's members are destroyed, so the proxy is shut down while temp still
    // exists.
    void TearDown() override { AssetProxy::Shutdown(); }

    // Runs a fixed number of frames without checking anything. It suits the cases where nothing
    // should happen, for which there is no condition to pump for.
    void Settle(int frames = 20)
    {
        for (int i = 0; i < frames; ++i)
            runtime.Frame();
    }

    TempFolder temp;
};

TEST_F(LoadTest, PreloadingLoadsOneAssetPerTrueReadAndSkipsWhatIsMissing)
{
    QelBindingRoot& root = TableRoot("{ go = false, loaded = {}, done = function(name) table.insert(T.loaded, name) end }");
    auto& preload = Add<QelBindPreloading>(root.get_gameObject(), "Preload", [](QelBindPreloading& p) {
        p.Path = "go";
        p.FunctionName = "done";
        p.PreloadAssetList = {"Tools/Scalpel.prefab", "Tools/Missing.prefab", "Tools/Gauze.prefab"};
    });
    runtime.Frame();
    root.UpdateView();
    Settle();
    // A false read requests nothing, so the index stays at the first asset.
    EXPECT_EQ(preload.NextIndex(), 0);

    Lua("T.go = true");
    // The second pass meets the missing asset and still advances from 1 to 2. The fourth finds the
    // list used up and stays at 3.
    const std::vector<int> expectedIndex = {1, 2, 3, 3};
    for (int expected : expectedIndex) {
        root.UpdateView();
        Settle();
        EXPECT_FALSE(preload.IsLoading());
        EXPECT_EQ(preload.NextIndex(), expected);
    }
    // The callback receives the asset's name, and the missing asset produces no call.
    EXPECT_EQ(Lua<std::vector<std::string>>("return T.loaded"),
              (std::vector<std::string>{"Tools/Scalpel.prefab", "Tools/Gauze.prefab"}));
    EXPECT_TRUE(Logged("Preload: preloading found no asset \"Tools/Missing.prefab\"; going on with the next"));
}

TEST_F(LoadTest, LoadObjectPlacesEachEntryOfTheBenchTemplateAndHandsItToLua)
{
    QelBindingRoot& root = TableRoot(R"({ load = false, showScalpel = false, showGauze = true, got = {},
        onScalpel = function(obj) table.insert(T.got, obj.name) end,
        onGauze = function(obj) table.insert(T.got, obj.name); T.gauzeShown = obj.activeSelf end })");
    auto bench = AssetProxy::LoadSceneObject("Case/Bench.prefab", nullptr);
    const std::shared_ptr<engine::Template> original = PumpResult(runtime, bench);
    ASSERT_TRUE(original);
    // Placed under the root so that the loader's paths are read from T.
    engine::GameObject& copy = engine::Instantiate(*original, &root.get_transform());
    auto* loader = copy.get_transform().Find("Loader")->get_gameObject().GetComponent<QelBindLoadObject>();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->LoadList.size(), 3u);
    runtime.Frame();
    root.UpdateView();
    Settle();
    EXPECT_EQ(loader->LoadedCount(), 0) << "nothing before Check() is true";

    Lua("T.load = true");
    root.UpdateView();
    // Waits for the Lua callbacks as well as the native count, so the checks below see finished
    // entries. The count stops at 2 of 3 because the missing asset is not counted.
    PumpUntil(runtime, [&] { return !loader->IsLoading() && loader->LoadedCount() == 2 && Lua<int>("return #T.got") == 2; });
    engine::Transform* tray = copy.get_transform().Find("Tray");
    // The template writes its Parent as Bench/Tray, and this resolves to the Tray of the copy made
    // here.
    ASSERT_EQ(tray->get_childCount(), 1);
    engine::Transform& scalpel = tray->GetChild(0);
    EXPECT_EQ(scalpel.get_gameObject().get_name(), "Scalpel(Clone)");
    // A false show field does not prevent loading: the copy is created, placed and handed over,
    // but inactive.
    EXPECT_FALSE(scalpel.get_gameObject().get_activeSelf());
    EXPECT_FLOAT_EQ(scalpel.localPosition.z, 3.f);
    EXPECT_FLOAT_EQ(scalpel.localScale.x, 2.f);
    EXPECT_NEAR(scalpel.get_localEulerAngles().y, 90.f, 0.05); // read back near the pole
    engine::Transform* gauze = loader->get_transform().Find("Gauze(Clone)");
    ASSERT_NE(gauze, nullptr) << "no Parent: under the loader itself";
    // onGauze stored activeSelf at the moment it was called, so the object was already shown when
    // Lua received it.
    EXPECT_TRUE(Lua<bool>("return T.gauzeShown"));
    EXPECT_EQ(Lua<std::vector<std::string>>("return T.got"), (std::vector<std::string>{"Scalpel(Clone)", "Gauze(Clone)"}));
    EXPECT_TRUE(loader->LoadList[0].IsLoaded);
    // A missing asset leaves its entry unmarked, but the entry after it was still loaded.
    EXPECT_FALSE(loader->LoadList[1].IsLoaded);
    EXPECT_TRUE(std::ranges::any_of(log, [](const std::string& line) { return line.find("Tools/Missing.prefab") != std::string::npos; }));

    // Nothing is loaded twice.
    root.UpdateView();
    Settle();
    EXPECT_EQ(tray->get_childCount(), 1);
    EXPECT_EQ(Lua<int>("return #T.got"), 2);
}

TEST_F(LoadTest, CreateObjectMakesOneCopyOnDemandAndThenShowsOrHidesIt)
{
    QelBindingRoot& root = TableRoot(R"({ make = false, show = true, what = "Tools/Scalpel.prefab", n = 0,
        made = function(obj) T.n = T.n + 1; T.name = obj.name end })");
    engine::GameObject& place = Inactive("Place", &root.get_gameObject());
    place.SetActive(true);
    auto& create = Add<QelBindCreateObject>(root.get_gameObject(), "Creator", [&](QelBindCreateObject& c) {
        // The order of the paths gives their roles: create flag, show flag, asset name, callback.
        c.Paths = {"make", "show", "what", "made"};
        c.Parent = &place.get_transform();
        c.LocalPosition = engine::Vector3(0, 5, 0);
    });
    runtime.Frame();
    root.UpdateView();
    Settle();
    EXPECT_EQ(create.Created(), nullptr) << "create false does nothing";

    Lua("T.make = true");
    root.UpdateView();
    root.UpdateView(); // a second pass while it loads makes no second copy
    PumpUntil(runtime, [&] { return create.Created() != nullptr; });
    // A few more frames give a second copy, had one been requested, a chance to appear before the
    // counts are checked.
    Settle(2);
    EXPECT_EQ(Lua<int>("return T.n"), 1);
    EXPECT_EQ(Lua<std::string>("return T.name"), "Scalpel(Clone)");
    EXPECT_EQ(place.get_transform().get_childCount(), 1);
    EXPECT_FLOAT_EQ(create.Created()->get_transform().localPosition.y, 5.f);
    EXPECT_TRUE(create.Created()->get_activeSelf());

    Lua("T.show = false");
    root.UpdateView();
    // Hiding keeps the copy: the child count below is still 1, and Created() still returns the
    // object.
    EXPECT_FALSE(create.Created()->get_activeSelf());
    EXPECT_EQ(place.get_transform().get_childCount(), 1);
    // Values of the wrong kinds: nothing.
    Lua("T.show = 'yes'");
    // Lua itself treats 'yes' as true, yet the string is not accepted as a flag and the copy stays
    // hidden as it was.
    root.UpdateView();
    EXPECT_FALSE(create.Created()->get_activeSelf());
}

TEST_F(LoadTest, EnchaseMovesTheObjectInKeepingItsPlaceInTheWorld)
{
    QelBindingRoot& root = TableRoot("{}");
    engine::GameObject& loose = engine::GameObject::Create("Loose");
    loose.get_transform().localPosition = engine::Vector3(4, 0, 0);
    // The holder stays inactive until its paths and IsShow are set, so the component wakes with
    // its settings complete.
    engine::GameObject& holderObject = Inactive("Holder", &root.get_gameObject());
    holderObject.get_transform().localPosition = engine::Vector3(1, 0, 0);
    auto& holder = holderObject.AddComponent<QelBindEnchaseObject>();
    holder.Paths = {"obj", "name", "pos"};
    holder.IsShow = false;
    holderObject.SetActive(true);
    runtime.Frame();
    root.UpdateView(); // nothing given: nothing happens
    EXPECT_EQ(loose.get_transform().get_parent(), nullptr);

    lua::LuaTable table = Lua<lua::LuaTable>("return T");
    // The cast picks the engine::Object overload or conversion, which is how the object is handed
    // to Lua.
    table.Set("obj", static_cast<engine::Object*>(&loose));
    // The position is of the wrong type on purpose. The move, the renaming and the hiding must
    // still happen, with an error logged for the position.
    Lua("T.name = 'Syringe'; T.pos = false");
    root.UpdateView();
    EXPECT_EQ(loose.get_transform().get_parent(), &holderObject.get_transform());
    EXPECT_EQ(loose.get_name(), "Syringe");
    // World x is 4 and the holder stands at 1, so the local x becomes 3.
    EXPECT_FLOAT_EQ(loose.get_transform().localPosition.x, 3.f) << "the place in the world kept";
    EXPECT_FALSE(loose.get_activeSelf());
    EXPECT_GT(ErrorsLogged(), 0u) << "false is not a Vector3";

    Lua("T.pos = native.Vector3(0, 7, 0)");
    // The object is already in the holder, and a proper Vector3 now sets its local position.
    root.UpdateView();
    EXPECT_FLOAT_EQ(loose.get_transform().localPosition.y, 7.f);
}

} // namespace
} // namespace qel::testing
