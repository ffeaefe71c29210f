// Fetching a function of the bound table: a fetched function is called with the component's own
// arguments, a name that holds nothing keeps what was fetched, a value that is not a function is
// logged and drops it, and the reference goes on "LuaEnvDispose".
#include <string>

#include "BindingFixture.h"
#include "binding/QelBindFunction.h"

namespace qel::testing {
namespace {

class Clicker final : public QelBindFunction {
    QEL_CLASS(Clicker, (QelBindFunction), (), (), ())
    void Click() const
    {
        if (HasFunction())
            Function().Call(7);
    }
};

class QelBindFunctionTest : public BindingTest {
protected:
    void SetUp() override
    {
        Lua("clicks = {} T = { onClick = function(n) clicks[#clicks + 1] = n end }");
        root = &Root("T");
        engine::GameObject& object = Inactive("Button", &root->get_gameObject());
        clicker = &object.AddComponent<Clicker>();
        clicker->FunctionName = "onClick";
        object.SetActive(true);
        runtime.Frame();
    }
    QelBindingRoot* root = nullptr;
    Clicker* clicker = nullptr;
};

TEST_F(QelBindFunctionTest, AFetchedFunctionIsCalledWithTheComponentsArgumentsOnly)
{
    clicker->Click();
    EXPECT_FALSE(clicker->HasFunction()); // not fetched before the first pass
    root->UpdateView();
    clicker->Click();
    Lua("T.onClick = nil");
    root->UpdateView();
    clicker->Click();
    EXPECT_EQ(Lua<std::vector<int>>("return clicks"), (std::vector<int>{7, 7}));
}

TEST_F(QelBindFunctionTest, AValueThatIsNotAFunctionIsLoggedAndDropsTheFunction)
{
    root->UpdateView();
    Lua("T.onClick = 5");
    root->UpdateView();
    EXPECT_FALSE(clicker->HasFunction());
    EXPECT_TRUE(Logged("Button:function:onClick: the value 5 is not a function; nothing is called"));
}

TEST_F(QelBindFunctionTest, TheFunctionGoesOnLuaEnvDispose)
{
    root->UpdateView();
    ASSERT_TRUE(clicker->HasFunction());
    LuaLoader::DisposeLuaEnv();
    EXPECT_FALSE(clicker->HasFunction());
    EXPECT_EQ(root->get_BindingCount(), 0);
}

TEST_F(QelBindFunctionTest, AMultipleBindingReadsEveryPathInOrder)
{
    Lua("T.a = 1; T.b = 'two'");
    engine::GameObject& object = Inactive("multi", &root->get_gameObject());
    auto& multi = object.AddComponent<MultiProbe>();
    multi.Paths = {"a", "missing", "b"};
    object.SetActive(true);
    runtime.Frame();
    root->UpdateView();
    ASSERT_EQ(multi.Values.size(), 3u);
    EXPECT_EQ(ToInt(multi.Values[0]), 1);
    EXPECT_TRUE(multi.Values[1].IsNone());
    EXPECT_EQ(ToText(multi.Values[2]), "two");
}

} // namespace
} // namespace qel::testing
