// Templates and scenes from JSON: every kind of field, the load errors, instantiation with its
// reference remapping, and a scene loaded through the built-in scene source.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/BuiltinAssets.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"

using namespace qel::engine;

namespace {

// Asset locations and scene names in these tests are resolved against this folder.
// "../TemplateTest.cpp" in the error table therefore points at a source file that does exist, so
// its refusal is about leaving the folder and not about a failed lookup.
const std::filesystem::path fixtures = std::filesystem::path(QEL_SOURCE_DIR) / "tests/engine/fixtures";

// The value 5 differs from Tense's position in the list, 1, so a number read as a position cannot
// pass for a number read as a value.
enum class Mood { Calm = 0, Tense = 5 };
// The description supplies the enumerator names at compile time. Error messages list them in this
// order, as in "expected one of Calm, Tense".
BOOST_DESCRIBE_ENUM(Mood, Calm, Tense)

class Caption : public Component {
    // The lists after the bases are the public, protected and private members. A member has to be
    // described here to be found by name when JSON is loaded or a component is copied.
    QEL_CLASS(Caption, (Component), (text, fontSize), (), ())

    std::string text;
    // The Panel test expects 18, so a size that was not loaded or not copied shows up as this
    // default.
    int fontSize = 14;
};

// Carries the references that copying must sort out: those into the copied tree are redirected to
// the copy, while one that leads out of the tree keeps its target.
class Holder : public Component {
    QEL_CLASS(Holder, (Component), (child, childCaption, outside, many), (), ())

    Ref<GameObject> child;
    Ref<Caption> childCaption;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> many;
    int awakeCalls = 0; // not described: neither loaded nor copied

    // Tells a live copy from a prototype: the copy must end at 1 and the template's own Holder
    // must stay at 0.
    void Awake() override { ++awakeCalls; }
};

// Has a field for each kind of value the loader converts, plus two described members that JSON
// must not be able to set: the function get_label and the protected field hidden.
class Kinds : public Component {
    // Being described is not enough to be loadable. get_label is in the public list but is a
    // function, and hidden is in the protected list; the error table expects "no such field" for
    // both.
    QEL_CLASS(Kinds, (Component),
              (flag, small, port, big, huge, ratio, precise, label, mood, moodByNumber, axis, size, position, extent,
               rotation, tint, tintAlpha, tintHex, tintHexAlpha, counts, names, switches, moods, colors, target,
               targets, transformRef, captionRef, anyRef, text, prefab, noText, get_label),
              (hidden), ())

    enum class Axis { X, Y, Z };
    // An enum declared inside a class needs the nested form of the macro, placed within that
    // class. The values run from 0 to 2, which is why the error table expects 3 to be refused.
    BOOST_DESCRIBE_NESTED_ENUM(Axis, X, Y, Z)

    bool flag = false;
    std::int8_t small = 0;
    std::uint16_t port = 0;
    // Checked against -9007199254740993, which is -(2^53 + 1). A double cannot hold that number
    // and would round it to -9007199254740992, so passing the value through floating point would
    // fail the test.
    std::int64_t big = 0;
    // Checked against UINT64_MAX, which does not fit a signed 64-bit integer, so unsigned values
    // need a path of their own.
    std::uint64_t huge = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Mood moodByNumber = Mood::Calm;
    Axis axis = Axis::X;
    Vector2 size{};
    Vector3 position{};
    Vector4 extent{};
    // The identity rotation, with w first as the constructor takes it. The JSON form has the order
    // x, y, z, w, so the loader has to reorder the numbers.
    Quaternion rotation{1, 0, 0, 0};
    Color tint, tintAlpha, tintHex, tintHexAlpha;
    std::vector<int> counts;
    std::vector<std::string> names;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // list loading cannot fill it in place as it could other vectors.
    std::vector<bool> switches;
    std::vector<Mood> moods;
    std::vector<Color> colors;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    Ref<Transform> transformRef;
    Ref<Caption> captionRef;
    // Declared as the base type, yet it must find the child's Caption; captionRef gets the same
    // component from its own declared type.
    Ref<Component> anyRef;
    std::shared_ptr<TextAsset> text;
    std::shared_ptr<Template> prefab;
    // Starts out non-null so that the check for nullptr proves the loader cleared it. With an
    // empty default the check would pass even if the field were ignored.
    std::shared_ptr<TextAsset> noText = std::make_shared<TextAsset>("placeholder", "");

    const std::string& get_label() const { return label; }

protected:
    int hidden = 0;
};

// Shared by all Beacons and outlives a single test, so the fixture's constructor empties it before
// each one.
std::vector<std::string> journal;

// Journals its hooks with the fields it was given, which are set before Awake.
class Beacon : public Component {
    QEL_CLASS(Beacon, (Component), (tag, partner), (), ())

    std::string tag;
    Ref<GameObject> partner;

    // Writes the partner's path at the moment of waking, so a reference that was resolved too late
    // would be recorded as "none".
    void Awake() override { journal.push_back(tag + ".Awake partner=" + (partner ? partner->GetPath() : "none")); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
};

// Described but never registered.
class Unlisted : public Component {
    // Having a description but no registration separates the two requirements: copying must fail
    // on the registry lookup.
    QEL_CLASS(Unlisted, (Component), (), (), ())
};

class TemplateTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so these registrations are repeated on the
    // shared default registry when several tests run in one process. Register has to accept a type
    // it already holds.
    TemplateTest()
    {
        registry.Register<Caption>();
        registry.Register<Holder>();
        registry.Register<Kinds>();
        registry.Register<Beacon>();
        journal.clear();
    }

    std::shared_ptr<Template> LoadTemplate(const char* location)
    {
        // The cast gives null both when nothing was loaded and when the asset has another type.
        // Either way the helper throws, so tests can dereference the result without a check.
        auto found = std::dynamic_pointer_cast<Template>(assets.Load(location, Template::TypeName));
        if (!found)
            throw std::runtime_error(std::string("no template ") + location);
        return found;
    }

    // The default registry is used because neither the asset source below nor Instantiate is
    // handed one. Loaders built directly in the tests receive this same object.
    TypeRegistry& registry = TypeRegistry::Default();
    BuiltinAssets assets{fixtures};
};

// Looks at direct children only and returns the first match. It throws when there is none, so a
// caller never receives an invalid reference.
GameObject& ChildNamed(const GameObject& parent, std::string_view name)
{
    for (auto& child : parent.Children())
        if (child->get_name() == name)
            return *child;
    throw std::runtime_error("no child " + std::string(name));
}

TEST_F(TemplateTest, EveryFieldKindIsReadFromTheFixture)
{
    // This pointer has to stay in scope for the whole test, because root, child, k and t all refer
    // into the template it owns.
    auto kindsTemplate = LoadTemplate("Kinds.prefab");
    const GameObject& root = kindsTemplate->Root();
    const GameObject& child = ChildNamed(root, "Child");
    const Kinds& k = *root.GetComponent<Kinds>();
    const Transform& t = root.get_transform();
    // Each check is wrapped in a function so that the loop below can run them one by one and label
    // a failure with the field's name.
    struct Row {
        const char* field;
        std::function<bool()> holds;
    };
    const std::vector<Row> rows = {
        {"tag", [&] { return root.tag == "Player"; }},
        {"Transform.localPosition", [&] { return t.localPosition == Vector3(1, 2, 3); }},
        {"Transform.localRotation as x, y, z, w",
         [&] { return t.localRotation.z == 0.6f && t.localRotation.w == 0.8f && t.localRotation.x == 0; }},
        {"Transform.localScale", [&] { return t.localScale == Vector3(2, 2, 2); }},
        {"RectTransform replaces the plain one",
         [&] { return dynamic_cast<const RectTransform*>(&child.get_transform()) != nullptr; }},
        {"enabled", [&] { return !child.GetComponent<Caption>()->get_enabled(); }},
        {"flag", [&] { return k.flag; }},
        {"small", [&] { return k.small == -128; }},
        {"port", [&] { return k.port == 65535; }},
        {"big", [&] { return k.big == -9007199254740993LL; }},
        {"huge", [&] { return k.huge == UINT64_MAX; }},
        {"ratio", [&] { return k.ratio == 0.25f; }},
        {"precise", [&] { return k.precise == 0.1; }},
        {"label", [&] { return k.label == "Héllo"; }},
        {"mood by name", [&] { return k.mood == Mood::Tense; }},
        {"mood by number", [&] { return k.moodByNumber == Mood::Tense; }},
        {"nested enum", [&] { return k.axis == Kinds::Axis::Z; }},
        {"size", [&] { return k.size == Vector2(1, 2); }},
        {"position", [&] { return k.position == Vector3(1, 2, 3); }},
        {"extent", [&] { return k.extent == Vector4(1, 2, 3, 4); }},
        {"rotation", [&] { return k.rotation.y == 0.6f && k.rotation.w == 0.8f; }},
        {"tint",
         [&] {
             return k.tint == Color{1, 0.5f, 0, 1};
         }},
        {"tintAlpha",
         [&] {
             return k.tintAlpha == Color{0, 0, 1, 0.5f};
         }},
        {"tintHex",
         [&] {
             // A hex byte is divided by 255, so 128 gives about 0.502 and not 0.5. The comparison
             // is exact, so the expected value is written as the same division.
             return k.tintHex == Color{1, 128 / 255.0f, 0, 1};
         }},
        {"tintHexAlpha",
         [&] {
             // 51, 102 and 153 divided by 255 are mathematically 0.2, 0.4 and 0.6, so correctly
             // rounded float division yields the same values as these literals.
             return k.tintHexAlpha == Color{0.2f, 0.4f, 0.6f, 128 / 255.0f};
         }},
        {"counts",
         [&] {
             return k.counts == std::vector<int>{1, -2, 3};
         }},
        {"names",
         [&] {
             return k.names == std::vector<std::string>{"a", "b"};
         }},
        {"switches",
         [&] {
             return k.switches == std::vector<bool>{true, false, true};
         }},
        {"moods",
         [&] {
             return k.moods == std::vector<Mood>{Mood::Calm, Mood::Tense};
         }},
        {"colors",
         [&] {
             return k.colors == std::vector<Color>{{1, 1, 1, 1}, {0, 0, 0, 1}};
         }},
        {"target", [&] { return k.target.Get() == &child; }},
        {"targets",
         [&] {
             // A null entry keeps its place in the list. If it were dropped, the size would be 2
             // and the child would move to index 1.
             return k.targets.size() == 3 && k.targets[0].Get() == &root && !k.targets[1] &&
                 k.targets[2].Get() == &child;
         }},
        {"transformRef finds the derived transform", [&] { return k.transformRef.Get() == &child.get_transform(); }},
        {"captionRef by the field's type", [&] { return k.captionRef.Get() == child.GetComponent<Caption>(); }},
        {"anyRef", [&] { return k.anyRef.Get() == child.GetComponent<Caption>(); }},
        {"text",
         [&] { return k.text && k.text->get_name() == "note" && k.text->get_text() == "first line\nsecond line\n"; }},
        {"prefab",
         [&] { return k.prefab && k.prefab->Root().get_name() == "Panel" && k.prefab->Root().GetComponent<Holder>(); }},
        {"noText", [&] { return k.noText == nullptr; }},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(row.holds()) << row.field;
}

TEST_F(TemplateTest, LoadErrorsNameFileObjectAndField)
{
    // Messages are built from the outside in: file name, object path from the root's name,
    // component and field, then the reason. An object without a name is given by its position, as
    // in "Panel/children[0]".
    struct Row {
        const char* snippet;
        const char* message;
    };
    // Byte positions count from 1. In the last row the text up to and including the comma takes 17
    // bytes, so the unexpected brace is byte 18.
    const std::vector<Row> rows = {
        {R"({"name": "Panel", "components": [{"type": "Sprite"}]})",
         R"(bad.prefab: Panel: components[0]: unknown component type "Sprite")"},
        {R"({"name": "Panel", "children": [{"name": "Title", "components": [{"type": "Caption", "colour": 1}]}]})",
         R"(bad.prefab: Panel/Title: Caption.colour: no such field)"},
        {R"({"name": "Panel", "children": [{"name": "Title", "components": [{"type": "Caption", "fontSize": "big"}]}]})",
         R"(bad.prefab: Panel/Title: Caption.fontSize: expected an integer, got "big")"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "get_label": "x"}]})",
         R"(bad.prefab: Panel: Kinds.get_label: no such field)"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "hidden": 1}]})",
         R"(bad.prefab: Panel: Kinds.hidden: no such field)"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "small": 300}]})",
         R"(bad.prefab: Panel: Kinds.small: 300 is out of range (-128 to 127))"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "port": -1}]})",
         R"(bad.prefab: Panel: Kinds.port: -1 is out of range (0 to 65535))"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "mood": "Angry"}]})",
         R"(bad.prefab: Panel: Kinds.mood: expected one of Calm, Tense (or its number), got "Angry")"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "axis": 3}]})",
         R"(bad.prefab: Panel: Kinds.axis: expected one of X, Y, Z (or its number), got 3)"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "counts": [1, "two"]}]})",
         R"(bad.prefab: Panel: Kinds.counts: element 1: expected an integer, got "two")"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "tint": "#12345"}]})",
         R"(bad.prefab: Panel: Kinds.tint: expected [r, g, b], [r, g, b, a] or "#RRGGBB[AA]", got "#12345")"},
        {R"({"name": "Panel", "components": [{"type": "Holder", "child": {"ref": "Panel/Missing"}}]})",
         R"(bad.prefab: Panel: Holder.child: no object at "Panel/Missing")"},
        {R"({"name": "Panel", "components": [{"type": "Holder", "childCaption": {"ref": "Panel"}}]})",
         R"(bad.prefab: Panel: Holder.childCaption: "Panel" has no Caption)"},
        {R"({"name": "Panel", "components": [{"type": "Holder", "childCaption": {"ref": "Panel", "component": "Holder"}}]})",
         R"(bad.prefab: Panel: Holder.childCaption: Holder is not a Caption)"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "text": {"asset": "missing.txt"}}]})",
         R"(bad.prefab: Panel: Kinds.text: no asset at "missing.txt")"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "prefab": {"asset": "note.txt"}}]})",
         R"(bad.prefab: Panel: Kinds.prefab: asset "note.txt" is a TextAsset, not a Template)"},
        {R"({"name": "Panel", "components": [{"type": "Kinds", "text": {"asset": "../TemplateTest.cpp"}}]})",
         R"(bad.prefab: Panel: Kinds.text: asset "../TemplateTest.cpp" does not load: location "../TemplateTest.cpp" is outside the built-in folder)"},
        {R"({"name": "Panel", "active": "yes"})", R"(bad.prefab: Panel: active: expected true or false, got "yes")"},
        {R"({"name": "Panel", "children": [{"name": "A", "colour": 1}]})",
         R"(bad.prefab: Panel/A: colour: unknown key)"},
        {R"({"name": "Panel", "tag": 5})", R"(bad.prefab: Panel: tag: expected text, got 5)"},
        {R"({"name": "Panel", "children": [{"active": true}]})", R"(bad.prefab: Panel/children[0]: name: missing)"},
        {R"({"name": "Panel", "tag": 1e99999})", R"(bad.prefab: invalid JSON: a number is out of range)"},
        {R"({"name": "Panel",})",
         R"(bad.prefab: invalid JSON at byte 18: syntax error while parsing object key - unexpected '}'; expected string literal)"},
    };
    // The asset source is passed so that the rows with {"asset": ...} get as far as a lookup and
    // fail there for their own reasons.
    const TemplateLoader loader(registry, &assets);
    for (const Row& row : rows) {
        try {
            (void)loader.LoadTemplate(row.snippet, "bad.prefab");
            // ADD_FAILURE records the failure and lets the loop go on to the next row, where FAIL
            // would leave the test. An exception of another type is not caught here and ends the
            // test.
            ADD_FAILURE() << "loaded: " << row.snippet;
        } catch (const ContentLoadError& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
}

// A chain of count objects, each the only child of the one before; the innermost holds inner.
std::string Chain(std::size_t count, const std::string& inner = "")
{
    // Each step opens two levels of nesting, an object and its children array. Chain(2) gives
    // {"name": "N", "children": [{"name": "N", "children": []}]}, and a count of 0 gives just
    // inner.
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += R"({"name": "N", "children": [)";
    text += inner;
    for (std::size_t i = 0; i < count; ++i)
        text += "]}";
    return text;
}

TEST_F(TemplateTest, OversizedAndOverNestedFilesAreRefusedNamingTheFile)
{
    const std::string deepArray = R"({"name": "Deep", "tag": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string unclosed = R"({"name": "Deep", "tag": )" + std::string(100000, '[');
    // The outer brace is level 1, so 2047 square brackets reach the limit of 2048 and the next one
    // breaks it. That is the 2048th bracket after a 24-byte prefix, at byte 2072.
    const std::string nestingAt = std::to_string(std::string_view(R"({"name": "Deep", "tag": )").size() + 2048);
    struct Row {
        std::string text;
        std::string message;
    };
    // The opening text of a chain link is 27 bytes and adds two levels, so 1024 links use 27648
    // bytes and all 2048 levels; the next brace is byte 27649. Chain(1001) has only 2002 levels
    // and so meets the object limit instead. The text of spaces is not valid JSON either, so its
    // message also shows that size is checked before parsing.
    const std::vector<Row> rows = {
        {deepArray, "deep.prefab: nested more than 2048 levels deep at byte " + nestingAt},
        {unclosed, "deep.prefab: nested more than 2048 levels deep at byte " + nestingAt},
        {Chain(100000), "deep.prefab: nested more than 2048 levels deep at byte 27649"},
        {Chain(1001), "deep.prefab: objects are nested more than 1000 deep"},
        {std::string(TemplateLoader::MaxFileBytes + 1, ' '),
         "deep.prefab: 33554433 bytes is larger than the 33554432 bytes a template or scene may have"},
    };
    const TemplateLoader loader(registry);
    for (const Row& row : rows) {
        // The inner handler compares the message and throws again, so EXPECT_THROW still sees the
        // exception. A load that succeeds is therefore reported as well as one that fails with the
        // wrong text.
        EXPECT_THROW(
            {
                try {
                    (void)loader.LoadTemplate(row.text, "deep.prefab");
                } catch (const ContentLoadError& e) {
                    EXPECT_EQ(e.what(), row.message);
                    throw;
                }
            },
            ContentLoadError);
    }
    // The scene's own object and array bring the nesting to 2004 levels, still under 2048, so here
    // too the object limit is the one that applies.
    try {
        (void)loader.LoadScene(R"({"objects": [)" + Chain(1001) + "]}", "deep.scene");
        FAIL() << "loaded";
    } catch (const ContentLoadError& e) {
        EXPECT_STREQ(e.what(), "deep.scene: objects are nested more than 1000 deep");
    }
}

TEST_F(TemplateTest, DepthUpToTheLimitLoadsAndBracketsInTextDoNotCount)
{
    const TemplateLoader loader(registry);
    auto deepest = loader.LoadTemplate(Chain(1000), "deep.prefab");
    const GameObject* at = deepest.get();
    // Counting starts at 1 for the root, so a chain of 1000 objects, each with one child except
    // the last, ends at exactly 1000.
    std::size_t depth = 1;
    for (; !at->Children().empty(); at = at->Children().front().get())
        ++depth;
    EXPECT_EQ(depth, 1000u);
    // The name holds 5002 brackets, well over the nesting limit, after an escaped quote. A depth
    // scan that took that quote for the end of the string would count the brackets and refuse the
    // text.
    const std::string brackets = R"({"name": "\"[[)" + std::string(5000, '[') + R"("})";
    EXPECT_EQ(loader.LoadTemplate(brackets, "text.prefab")->get_name(), "\"[[" + std::string(5000, '['));
}

TEST_F(TemplateTest, AFileThatDoesNotLoadIsNamedByItsPath)
{
    try {
        assets.Load("bad.prefab", Template::TypeName);
        FAIL() << "bad.prefab loaded";
    } catch (const ContentLoadError& e) {
        // Loaded through the asset source, the error starts with the full path of the file,
        // whereas a loader called directly uses the name it was given.
        EXPECT_EQ(e.what(),
                  (fixtures / "bad.prefab").string() +
                      R"(: Panel/Title: Caption.fontSize: expected an integer, got "big")");
    }
}

TEST_F(TemplateTest, InstantiatedTemplateRefersIntoTheCopy)
{
    // The runtime must exist before the copy is made, since the copy is placed in its active
    // scene.
    Runtime rt({.clock = ClockMode::FixedStep});
    auto panel = LoadTemplate("Panel.prefab");
    GameObject& copy = Instantiate(*panel);
    rt.Frame();

    const GameObject& title = ChildNamed(copy, "Title");
    const GameObject& icon = ChildNamed(title, "Icon");
    const Holder& holder = *copy.GetComponent<Holder>();
    EXPECT_EQ(copy.get_name(), "Panel(Clone)");
    EXPECT_EQ(copy.get_scene(), &rt.Scenes().GetActiveScene());
    EXPECT_EQ(copy.tag, "Dialog");
    EXPECT_FALSE(icon.get_activeSelf());
    // The reference was set to the prototype's Title; in the copy it must lead to the copy's own
    // Title, not back into the template.
    EXPECT_EQ(holder.child.Get(), &title);
    EXPECT_EQ(holder.childCaption.Get(), title.GetComponent<Caption>());
    ASSERT_EQ(holder.many.size(), 2u);
    // A reference to the root itself is remapped too, even though the root has been renamed to
    // "Panel(Clone)".
    EXPECT_EQ(holder.many[0].Get(), &copy);
    EXPECT_EQ(holder.many[1].Get(), &icon);
    EXPECT_EQ(title.GetComponent<Caption>()->text, "Hello");
    EXPECT_EQ(title.GetComponent<Caption>()->fontSize, 18);
    auto* rect = dynamic_cast<const RectTransform*>(&copy.get_transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta, Vector2(200, 50));
    // The copy woke once it was placed; the prototype never does.
    EXPECT_EQ(holder.awakeCalls, 1);
    EXPECT_EQ(panel->Root().GetComponent<Holder>()->awakeCalls, 0);
    // Remapping must write only to the copy, so the template can be instantiated again with its
    // references intact.
    EXPECT_EQ(panel->Root().GetComponent<Holder>()->child.Get(), &ChildNamed(panel->Root(), "Title"));
}

TEST_F(TemplateTest, CopyOfALiveObjectKeepsReferencesOutsideItsTree)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    GameObject& outside = GameObject::Create("Outside");
    GameObject& live = GameObject::Create("Live");
    GameObject& title = live.AddChild(std::make_unique<GameObject>("Title"));
    Holder& holder = live.AddComponent<Holder>();
    // One target lies outside the tree being copied and the next one inside it, so a single copy
    // shows both outcomes.
    holder.outside = outside;
    holder.child = title;
    holder.set_enabled(false);

    // The second argument becomes the copy's parent. Its target object is also what holder.outside
    // refers to, and that reference must still be left alone.
    GameObject& copy = Instantiate(live, &outside.get_transform());

    const Holder& copied = *copy.GetComponent<Holder>();
    EXPECT_EQ(copy.get_name(), "Live(Clone)");
    EXPECT_EQ(copy.Parent(), &outside);
    EXPECT_EQ(copied.outside.Get(), &outside);
    EXPECT_EQ(copied.child.Get(), &ChildNamed(copy, "Title"));
    EXPECT_FALSE(copied.get_enabled());
    EXPECT_EQ(holder.child.Get(), &title);
}

TEST_F(TemplateTest, CopyingAnUnregisteredComponentTypeThrowsNamingIt)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    GameObject& live = GameObject::Create("Live");
    // The unregistered component sits on a child, so the message has to give the whole path
    // "Live/Odd" and not just the name of the object passed in.
    live.AddChild(std::make_unique<GameObject>("Odd")).AddComponent<Unlisted>();
    try {
        Instantiate(live);
        FAIL() << "copied";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "cannot copy 'Live/Odd': component type Unlisted is not registered");
    }
    // Only "Live" is left among the roots: the failed copy leaves no half-built object in the
    // scene.
    EXPECT_EQ(rt.Scenes().GetActiveScene().Roots().size(), 1u);
}

TEST_F(TemplateTest, SceneLoadsThroughTheBuiltinSourceAndWakesWhenPlaced)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    // Scenes are requested by bare name, here "Ward", and this source finds their text in the
    // fixtures folder and builds components from the given registry.
    rt.Scenes().SetSceneSource(BuiltinSceneSource(fixtures, registry));
    Scene& scene = rt.Scenes().LoadSceneNow("Ward");
    ASSERT_EQ(scene.Roots().size(), 2u);
    // Monitor comes before Bed, yet its partner is Bed/Rail. References can therefore be resolved
    // only after all roots are built, and that must happen before the first Awake.
    EXPECT_EQ(scene.Roots()[0]->get_name(), "Monitor");
    EXPECT_EQ(scene.Roots()[1]->get_name(), "Bed");
    // Fields are set before Awake; the inactive rail does not wake.
    EXPECT_EQ(journal, (std::vector<std::string>{"monitor.Awake partner=Bed/Rail", "monitor.OnEnable"}));
    // Awake and OnEnable ran during the load; Start waits for the first frame.
    rt.Frame();
    EXPECT_EQ(journal.back(), "monitor.Start");
    EXPECT_THROW(rt.Scenes().LoadSceneNow("Nowhere"), std::runtime_error);
}

} // namespace
