// The binding classes as scripts see them: a root reached through its table's Content field and
// driven from Lua, the enumeration, and hot patches that native callers get too (a pass, Check,
// the paths the targeted passes match, a constructor).
#include <string>

#include "BindingFixture.h"
#include "binding/QelBindBoolen.h"
#include "binding/QelItemRoot.h"
#include "binding/QelSceneRoot.h"

namespace qel::testing {
namespace {

using Strings = std::vector<std::string>;

// A concrete component to add to an object; it overrides nothing, so Check called on it is the one
// of QelBindBoolen.
class Lamp final : public QelBindBoolen {
    QEL_CLASS(Lamp, (QelBindBoolen), (), (), ())
};

class BindingExportsTest : public BindingTest {
protected:
    void SetUp() override
    {
        // The order matters: T exists before the root binds to it, the frame then registers the
        // probe, and clearing the journal last leaves the tests with only the refreshes they cause
        // themselves.
        Lua("T = { a = 'first' }");
        root = &Root("T");
        probe = &AddProbe(root->get_gameObject(), "p", "a");
        runtime.Frame();
        Journal().clear();
    }
    QelBindingRoot* root = nullptr;
    Probe* probe = nullptr;
};

TEST_F(BindingExportsTest, ScriptsDriveTheRootThroughContent)
{
    // The full pass, the pass for one field and the pass for a list of fields each reach the probe
    // once, hence three equal entries.
    Lua("T.a = 'second'; T.Content:UpdateView(); T.Content:UpdateFiled('a'); T.Content:UpdateList({ 'a' })");
    EXPECT_EQ(Journal(), (Strings{"p=second", "p=second", "p=second"}));
    EXPECT_EQ(Lua<int>("return T.Content.BindingCount"), 1);
    EXPECT_EQ(Lua<int>("return native.QelBindBoolen.EmCheckType.String"), 6);
    Lua("T.Content.ContentName = 'Changed'; T.Content:ResetContent()");
    EXPECT_EQ(root->ContentName, "Changed"); // an empty name at creation is not restored
    // Lua compares plain tables by identity, so this holds only if the root hands back T itself
    // and not a copy.
    EXPECT_TRUE(Lua<bool>("return T.Content:GetLuaTable() == T"));
}

TEST_F(BindingExportsTest, APatchedPassAndAPatchedCheckAnswerNativeCallers)
{
    // The patch stands in for the native pass: the C++ call runs the Lua function with the root as
    // self, and the probe is not refreshed. The name is "T" because the fixture names the object
    // after its table.
    Lua("native.hotfix(native.QelBindingRoot, 'UpdateView', function(self) patched = self:GetObject().name end)");
    root->UpdateView();
    EXPECT_EQ(Lua<std::string>("return patched"), "T");
    EXPECT_TRUE(Journal().empty());
    Lua("native.hotfix(native.QelBindingRoot, 'UpdateView', nil)");
    root->UpdateView();
    EXPECT_EQ(Journal(), (Strings{"p=first"}));

    engine::GameObject& object = Inactive("lamp", &root->get_gameObject());
    auto& lamp = object.AddComponent<Lamp>();
    object.SetActive(true);
    // The lamp has no Path set and no pass is run after it wakes, so true can come only from the
    // patch. With the patch removed, Check answers false again.
    Lua("native.hotfix(native.QelBindBoolen, 'Check', function(self) return true end)");
    EXPECT_TRUE(lamp.Check());
    Lua("native.hotfix(native.QelBindBoolen, 'Check', nil)");
    EXPECT_FALSE(lamp.Check());
}

TEST_F(BindingExportsTest, PatchedPathsDecideWhatTheTargetedPassesReach)
{
    // The patch is set on the base class and still governs Probe. It changes only which field
    // names match: Path stays "a", so the pass for "other" shows "first".
    Lua("native.hotfix(native.QelBindSingle, 'GetPaths', function(self) return { 'other' } end)");
    root->UpdateFiled("a");
    EXPECT_TRUE(Journal().empty());
    root->UpdateFiled("other");
    EXPECT_EQ(Journal(), (Strings{"p=first"}));
    Lua("native.hotfix(native.QelBindSingle, 'GetPaths', nil)");
    root->UpdateFiled("a");
    // One entry comes from the pass for "other" and one from this pass, as the journal is not
    // cleared in between.
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(BindingExportsTest, ARootsConstructorSlotIsItsOwnNotItsDerivedRoots)
{
    // Three roots are created but the counter must end at 1: the item root and the scene root
    // derive from the patched class, yet creating them must not run its constructor patch.
    Lua("made = 0 native.hotfix(native.QelBindingRoot, '.ctor', function(self) made = made + 1 end)");
    engine::GameObject::Create("plain").AddComponent<QelBindingRoot>();
    engine::GameObject::Create("item").AddComponent<QelItemRoot>();
    engine::GameObject::Create("scene").AddComponent<QelSceneRoot>();
    EXPECT_EQ(Lua<int>("return made"), 1);
    Lua("native.hotfix(native.QelBindingRoot, '.ctor', nil)");
}

} // namespace
} // namespace qel::testing
