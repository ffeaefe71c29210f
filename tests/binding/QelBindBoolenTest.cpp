// Check(): each comparison of a value read from a real Lua table, the reverse flag, and the error
// lines of a missing value and of a value that does not convert.
#include <string>

#include "BindingFixture.h"
#include "binding/QelBindBoolen.h"

namespace qel::testing {
namespace {

// A concrete component with no overrides, so the tests run Check as QelBindBoolen has it.
class Flag final : public QelBindBoolen {
    QEL_CLASS(Flag, (QelBindBoolen), (), (), ())
};

class QelBindBoolenTest : public BindingTest {
protected:
    // A flag under a root bound to the table T, its field v set by the Lua expression value.
    bool CheckWith(const std::string& value, EmCheckType type, bool reverse = false)
    {
        // The pass runs after the field is written and before Check, so that the flag has the new
        // value when asked. NumberValue, BoolValue and StringValue are left as they are; a test
        // that needs others sets them first.
        Lua("T.v = " + value);
        flag->CheckType = type;
        flag->IsReverse = reverse;
        root->UpdateView();
        return flag->Check();
    }

    QelBindingRoot* root = nullptr;
    Flag* flag = nullptr;

    void SetUp() override
    {
        Lua("T = {}");
        root = &Root("T");
        engine::GameObject& object = Inactive("Door", &root->get_gameObject());
        flag = &object.AddComponent<Flag>();
        // Set while the object is inactive, so they are in place when the flag wakes. StringValue
        // stays "1" in all the tests, whereas the comparison table replaces NumberValue row by
        // row.
        flag->Path = "v";
        flag->NumberValue = 3;
        flag->StringValue = "1";
        object.SetActive(true);
        runtime.Frame();
    }
};

TEST_F(QelBindBoolenTest, EachComparisonAsContentWritesIt)
{
    // Numbers are compared as rounded ints: 2.5 equals 2 and 3.5 equals 4. Bool compares with
    // BoolValue, so a false value against false gives true. String compares the text form, where
    // 1.0 reads "1" and matches. The reverse flag turns the finished result: 4 > 3 holds and
    // becomes false, 3 > 3 fails and becomes true.
    const struct {
        const char* value;
        EmCheckType type;
        int number;
        bool boolValue;
        bool reverse;
        bool expected;
    } cases[] = {
        {"4", EmCheckType::Greater, 3, false, true, false},
        {"3", EmCheckType::Greater, 3, false, true, true},
        {"2.5", EmCheckType::Equals, 2, false, false, true},
        {"3.5", EmCheckType::Equals, 4, false, false, true},
        {"3", EmCheckType::GreaterEquals, 3, false, false, true},
        {"2", EmCheckType::Less, 3, false, false, true},
        {"'3'", EmCheckType::LessEquals, 3, false, false, true},
        {"true", EmCheckType::Equals, 1, false, false, true},
        {"false", EmCheckType::Bool, 0, false, false, true},
        {"0", EmCheckType::Bool, 0, false, false, true},
        {"1", EmCheckType::Bool, 0, false, false, false},
        {"'True'", EmCheckType::Bool, 0, true, false, true},
        {"1", EmCheckType::String, 0, false, false, true},
        {"1.0", EmCheckType::String, 0, false, false, true},
        {"'1'", EmCheckType::String, 0, false, true, false},
    };
    for (const auto& c : cases) {
        flag->NumberValue = c.number;
        flag->BoolValue = c.boolValue;
        EXPECT_EQ(CheckWith(c.value, c.type, c.reverse), c.expected) << c.value << " " << static_cast<int>(c.type);
    }
    // A comparison that comes out false is an ordinary answer and logs nothing.
    EXPECT_EQ(ErrorsLogged(), 0u);
}

TEST_F(QelBindBoolenTest, AMissingValueIsFalseWhateverTheReverseFlagAndNamesObjectAndPath)
{
    // The reverse flag is on, so a plain false turned round would give true. A missing value must
    // therefore answer before the reversal.
    EXPECT_FALSE(CheckWith("nil", EmCheckType::Greater, true));
    EXPECT_TRUE(Logged("Door:Values.Length=1;Values[0]==null?True;path:v"));
}

TEST_F(QelBindBoolenTest, AValueThatDoesNotConvertIsFalseWithAnErrorAndThePassGoesOn)
{
    // The number 2.5 rounds to an int but the text '2.5' does not convert. The expected lines
    // quote a text value and describe a table only as "a table".
    const struct {
        const char* value;
        EmCheckType type;
        const char* line;
    } cases[] = {
        {"'2.5'", EmCheckType::Equals, "Door:path:v;CheckType Equals: the value \"2.5\" cannot be read as a 32-bit integer"},
        {"{}", EmCheckType::Greater, "Door:path:v;CheckType Greater: the value a table cannot be read as a 32-bit integer"},
        {"'maybe'", EmCheckType::Bool, "Door:path:v;CheckType Bool: the value \"maybe\" cannot be read as a boolean"},
        {"{}", EmCheckType::String, "Door:path:v;CheckType String: the value a table cannot be read as a text"},
    };
    for (const auto& c : cases) {
        // Reverse is on here too: a failed conversion is false as it stands and is not turned
        // round.
        EXPECT_FALSE(CheckWith(c.value, c.type, true)) << c.value;
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    // The flag still has the last row's settings, String with reverse on. "5" differs from "1",
    // and the reversal makes that true, so the earlier failures left the flag working.
    Lua("T.v = 5");
    root->UpdateView();
    EXPECT_TRUE(flag->Check());
}

} // namespace
} // namespace qel::testing
