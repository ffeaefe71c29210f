// The order of component hooks across creation, activation, enabling and destruction.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

using namespace qel::engine;

namespace {

std::vector<std::string> journal;

// Records its hooks as "<tag>.<hook>" and runs an optional action inside one of them.
class Probe : public Component {
    QEL_CLASS(Probe, (Component), (), (), ())

    explicit Probe(std::string tag_ = "p", std::string actIn_ = {}, std::function<void(Probe&)> action_ = {})
        : tag(std::move(tag_)), actIn(std::move(actIn_)), action(std::move(action_))
    {
    }

    std::string tag;
    std::string actIn;
    std::function<void(Probe&)> action;

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

private:
    void Hook(const char* hook)
    {
        journal.push_back(tag + "." + hook);
        if (action && actIn == hook) {
            auto run = std::move(action); // once
            run(*this);
        }
    }
};

Probe& AddProbe(GameObject& go, std::string tag, std::string actIn = {}, std::function<void(Probe&)> action = {})
{
    return go.AddComponent<Probe>(std::move(tag), std::move(actIn), std::move(action));
}

void Frame(Runtime& rt)
{
    journal.push_back("--");
    rt.Frame();
}

struct Row {
    const char* name;
    std::function<void(Runtime&)> script;
    std::vector<std::string> expected;
};

const std::vector<Row> rows = {
    {"created active",
     [](Runtime& rt) {
         AddProbe(GameObject::Create("A"), "a");
         Frame(rt);
         Frame(rt);
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate", "--", "a.Update", "a.LateUpdate"}},
    {"created inactive, activated later",
     [](Runtime& rt) {
         auto& go = GameObject::Create("A");
         go.SetActive(false);
         AddProbe(go, "a");
         Frame(rt);
         go.SetActive(true);
         Frame(rt);
     },
     {"--", "a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate"}},
    {"disabled component is awoken but not enabled or started",
     [](Runtime& rt) {
         auto& go = GameObject::Create("A");
         go.SetActive(false);
         AddProbe(go, "a").set_enabled(false);
         go.SetActive(true);
         Frame(rt);
         go.GetComponent<Probe>()->set_enabled(true);
         Frame(rt);
     },
     {"a.Awake", "--", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate"}},
    {"disabling and enabling again does not start twice",
     [](Runtime& rt) {
         auto& p = AddProbe(GameObject::Create("A"), "a");
         Frame(rt);
         p.set_enabled(false);
         Frame(rt);
         p.set_enabled(true);
         Frame(rt);
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "--", "a.OnEnable",
      "--", "a.Update", "a.LateUpdate"}},
    {"parent deactivated and activated",
     [](Runtime& rt) {
         auto& parent = GameObject::Create("P");
         auto& child = GameObject::Create("C");
         child.get_transform().SetParent(&parent.get_transform());
         AddProbe(parent, "p");
         AddProbe(child, "c");
         Frame(rt);
         parent.SetActive(false);
         Frame(rt);
         parent.SetActive(true);
         Frame(rt);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "--", "p.Start", "c.Start", "p.Update", "c.Update",
      "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable", "--", "p.OnEnable", "c.OnEnable", "--",
      "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}},
    {"child of an inactive parent is not awoken until the parent is active",
     [](Runtime& rt) {
         auto tree = std::make_unique<GameObject>("P");
         tree->SetActive(false);
         AddProbe(tree->AddChild(std::make_unique<GameObject>("C")), "c");
         auto& parent = rt.Place(std::move(tree), nullptr, &rt.Scenes().GetActiveScene());
         Frame(rt);
         parent.SetActive(true);
         Frame(rt);
     },
     {"--", "c.Awake", "c.OnEnable", "--", "c.Start", "c.Update", "c.LateUpdate"}},
    {"moved under an inactive parent",
     [](Runtime& rt) {
         auto& parent = GameObject::Create("P");
         parent.SetActive(false);
         auto& child = GameObject::Create("C");
         AddProbe(child, "c");
         child.get_transform().SetParent(&parent.get_transform());
         Frame(rt);
         parent.SetActive(true);
     },
     {"c.Awake", "c.OnEnable", "c.OnDisable", "--", "c.OnEnable"}},
    {"destroyed by another component during the frame",
     [](Runtime& rt) {
         auto& target = GameObject::Create("T");
         AddProbe(target, "t");
         Frame(rt);
         AddProbe(GameObject::Create("K"), "k", "Update", [&target](Probe&) { Object::Destroy(&target); });
         Frame(rt);
         Frame(rt);
     },
     {"t.Awake", "t.OnEnable", "--", "t.Start", "t.Update", "t.LateUpdate", "k.Awake", "k.OnEnable", "--",
      "k.Start", "t.Update", "k.Update", "t.LateUpdate", "k.LateUpdate", "t.OnDisable", "t.OnDestroy", "--",
      "k.Update", "k.LateUpdate"}},
    {"destroys itself in Update: takes effect at the end of the frame",
     [](Runtime& rt) {
         AddProbe(GameObject::Create("A"), "a", "Update", [](Probe& p) { Object::Destroy(&p.get_gameObject()); });
         Frame(rt);
         Frame(rt);
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "--"}},
    {"destroys itself at once in Update: no LateUpdate",
     [](Runtime& rt) {
         AddProbe(GameObject::Create("A"), "a", "Update",
                  [](Probe& p) { Object::DestroyImmediate(&p.get_gameObject()); });
         Frame(rt);
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"}},
    {"destroys itself at once in Awake: never enabled",
     [](Runtime& rt) {
         AddProbe(GameObject::Create("A"), "a", "Awake", [](Probe& p) { Object::DestroyImmediate(&p.get_gameObject()); });
         Frame(rt);
     },
     {"a.Awake", "a.OnDestroy", "--"}},
    {"disables itself in OnEnable",
     [](Runtime& rt) {
         AddProbe(GameObject::Create("A"), "a", "OnEnable", [](Probe& p) { p.set_enabled(false); });
         Frame(rt);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "--"}},
    {"destroys only its component in Start",
     [](Runtime& rt) {
         auto& go = GameObject::Create("A");
         AddProbe(go, "a", "Start", [](Probe& p) { Object::Destroy(&p); });
         AddProbe(go, "b");
         Frame(rt);
         Frame(rt);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "--", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "--", "b.Update", "b.LateUpdate"}},
    {"never activated object is destroyed without hooks",
     [](Runtime& rt) {
         auto& go = GameObject::Create("A");
         go.SetActive(false);
         AddProbe(go, "a");
         Object::Destroy(&go);
         Frame(rt);
     },
     {"--"}},
    {"enabled by another component during Update starts next frame",
     [](Runtime& rt) {
         auto& b = AddProbe(GameObject::Create("B"), "b");
         b.set_enabled(false);
         Frame(rt);
         AddProbe(GameObject::Create("A"), "a", "Update", [&b](Probe&) { b.set_enabled(true); });
         Frame(rt);
         Frame(rt);
     },
     {"b.Awake", "b.OnEnable", "b.OnDisable", "--", "a.Awake", "a.OnEnable", "--", "a.Start", "a.Update",
      "b.OnEnable", "a.LateUpdate", "--", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"parent destroyed with its children, children's hooks after the parent's",
     [](Runtime& rt) {
         auto& parent = GameObject::Create("P");
         auto& child = GameObject::Create("C");
         child.get_transform().SetParent(&parent.get_transform());
         AddProbe(parent, "p");
         AddProbe(child, "c");
         Object::DestroyImmediate(&parent);
         Frame(rt);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.OnDisable", "c.OnDisable", "p.OnDestroy",
      "c.OnDestroy", "--"}},
};

class LifecycleTest : public testing::TestWithParam<Row> {};

TEST_P(LifecycleTest, HookOrder)
{
    journal.clear();
    {
        Runtime rt({.clock = ClockMode::FixedStep});
        GetParam().script(rt);
        journal.push_back("end");
    }
    auto expected = GetParam().expected;
    expected.push_back("end");
    // Shut-down destroys what is left; those hooks are checked in their own test.
    journal.resize(expected.size());
    EXPECT_EQ(journal, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, LifecycleTest, testing::ValuesIn(rows), [](const auto& row) {
    std::string name = row.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(LifecycleShutdown, DestroysEverySceneObjectWithHooks)
{
    journal.clear();
    {
        Runtime rt({.clock = ClockMode::FixedStep});
        AddProbe(GameObject::Create("A"), "a");
        auto& kept = GameObject::Create("K");
        AddProbe(kept, "k");
        rt.Scenes().DontDestroyOnLoad(kept);
        AddProbe(GameObject::Create("B"), "b");
        journal.clear();
    }
    // Each scene's roots in their order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy",
                                                 "k.OnDisable", "k.OnDestroy"}));
}

TEST(DestroyedObject, EqualsNoneAndThrowsOnUse)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    auto& go = GameObject::Create("A");
    Ref<GameObject> ref = go;
    Ref<Transform> transform = go.get_transform();
    EXPECT_THROW(Object::Destroy(&go.get_transform()), std::logic_error);
    Object::Destroy(nullptr);
    Object::Destroy(&go);
    EXPECT_TRUE(ref); // still there until the end of the frame
    rt.Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(transform == nullptr);
    EXPECT_THROW((void)ref->get_name(), DestroyedObjectError);
}

} // namespace

namespace {

TEST(Scenes, FindObjectOfTypeSkipsInactiveAndSurvivorsOutliveSingleLoads)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    rt.Scenes().SetSceneSource([](std::string_view) { return std::vector<std::unique_ptr<GameObject>>{}; });
    auto& hidden = GameObject::Create("Hidden");
    hidden.AddComponent<Probe>("hidden");
    hidden.SetActive(false);
    auto& shown = GameObject::Create("Shown");
    shown.AddComponent<Probe>("shown");
    ASSERT_NE(rt.Scenes().FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(rt.Scenes().FindObjectOfType<Probe>()->tag, "shown");

    auto& kept = GameObject::Create("Kept");
    rt.Scenes().DontDestroyOnLoad(kept);
    Ref<GameObject> shownRef = shown, keptRef = kept;
    rt.Scenes().LoadScene("Next");
    EXPECT_TRUE(shownRef); // the load waits for the end of the frame
    rt.Frame();
    EXPECT_FALSE(shownRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(rt.Scenes().GetActiveScene().get_name(), "Next");
    EXPECT_EQ(rt.Scenes().FindObjectOfType<Probe>(), nullptr);
}

TEST(Scenes, FailedLoadKeepsTheLoadedScene)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    rt.Scenes().SetSceneSource([](std::string_view name) -> std::vector<std::unique_ptr<GameObject>> {
        throw std::runtime_error("no scene " + std::string(name));
    });
    Ref<GameObject> go = GameObject::Create("A");
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    rt.Scenes().LoadScene("Missing");
    rt.Frame();
    EXPECT_TRUE(go);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Missing"), std::string::npos);
}

} // namespace
