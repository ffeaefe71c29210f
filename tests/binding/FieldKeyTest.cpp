// A binding's field read by a kept Lua string: the same answers as a plain table read, over the
// last value, after the field is renamed and in a new Lua environment.
#include <stdexcept>
#include <string>
#include <variant>

#include "BindingFixture.h"
#include "binding/FieldKey.h"

namespace qel::testing {
namespace {

using FieldKeyTest = BindingTest;

// The key is the caller's and keeps its state between calls, while the value is new each time, so
// nothing from an earlier read can show through. The result is empty both for a missing field and
// for a value that has no text.
std::optional<std::string> ReadText(FieldKey& key, const lua::LuaTable& table, const std::string& name)
{
    BindValue value;
    key.Read(table, name, value);
    return ToText(value);
}

TEST_F(FieldKeyTest, ReadsAFieldAsTheTableHoldsItOrThroughItsMetatable)
{
    // The tables cover the ways a field can be found: plain holds a text key '1' beside the
    // integer key 1, instance falls back to another table, and asked computes what it lacks. Both
    // of the latter own an a, which must win over the metatable.
    Lua(R"(
        plain = { a = 'held', ['1'] = 'text one', [1] = 'integer one' }
        class = { a = 'class', b = 'from class' }
        instance = setmetatable({ a = 'own' }, { __index = class })
        asked = setmetatable({ a = 'own' }, { __index = function(_, k) return 'asked ' .. k end })
    )");
    const struct {
        const char* table;
        const char* field;
        std::optional<std::string> text;
    } cases[] = {
        {"plain", "a", "held"},          {"plain", "1", "text one"}, // a key is a text, never a number
        {"plain", "missing", {}},        {"instance", "a", "own"},
        {"instance", "b", "from class"}, {"instance", "missing", {}},
        {"asked", "a", "own"},           {"asked", "b", "asked b"},
    };
    for (const auto& c : cases) {
        // A new key for each row makes the first read one by an unused key; the second read goes
        // through the same key once it has already served that name.
        FieldKey key;
        const auto table = Lua<lua::LuaTable>(std::string("return ") + c.table);
        EXPECT_EQ(ReadText(key, table, c.field), c.text) << c.table << "." << c.field;
        EXPECT_EQ(ReadText(key, table, c.field), c.text) << c.table << "." << c.field << ", read again";
    }
}

TEST_F(FieldKeyTest, AnIndexThatRaisesFailsTheReadAndLeavesTheStackAsItWas)
{
    // The table is empty, so looking up any field ends in the __index function, which raises.
    const auto table = Lua<lua::LuaTable>("return setmetatable({}, { __index = function() error('no such field') end })");
    lua_State* L = table.State();
    // Taken once the table handle exists and just before the read, so an error message or operand
    // left on the stack would show as a different top.
    const int top = lua_gettop(L);
    FieldKey key;
    BindValue value;
    EXPECT_THROW(key.Read(table, "x", value), lua::LuaError);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(FieldKeyTest, AReadOverTheLastValueTakesTheNewValueAsLuaHoldsIt)
{
    Lua("T = {}");
    const auto table = Lua<lua::LuaTable>("return T");
    FieldKey key;
    BindValue value;
    // One BindValue takes all the reads, so each must fully replace what the last one left, also
    // when the kind changes. The returned reference points into that value and shows the new
    // content after the next read.
    auto read = [&](const std::string& assign) -> const BindValue::Value& {
        Lua("T.v = " + assign);
        key.Read(table, "v", value);
        return value.Get();
    };
    // std::get throws when another alternative is held, so these lines check the kind as well as
    // the content: 7 must arrive as an integer and 7.0 as a double.
    EXPECT_EQ(std::get<std::string>(read("'short'")), "short");
    EXPECT_EQ(std::get<std::string>(read("'a text longer than a string keeps inside itself'")),
              "a text longer than a string keeps inside itself");
    EXPECT_EQ(std::get<std::int64_t>(read("7")), 7);
    EXPECT_EQ(std::get<double>(read("7.0")), 7.0);
    EXPECT_EQ(std::get<std::string>(read("'again'")), "again");
    EXPECT_TRUE(std::holds_alternative<lua::LuaTable>(read("{}")));
    // The value still holds a table from the read before, and nil must clear it.
    read("nil");
    EXPECT_TRUE(value.IsNone());
}

TEST_F(FieldKeyTest, TheKeptNameFollowsARenamedFieldAndANewEnvironment)
{
    Lua("T = { a = 'first', b = 'second' }");
    FieldKey key;
    // The same key is asked for a, then b, then a again. A key that kept its first name regardless
    // would answer "first" for b.
    std::string name = "a";
    {
        // The block releases the table handle before the environment it belongs to is disposed of.
        const auto table = Lua<lua::LuaTable>("return T");
        EXPECT_EQ(ReadText(key, table, name), "first");
        name = "b";
        EXPECT_EQ(ReadText(key, table, name), "second");
        name = "a";
        EXPECT_EQ(ReadText(key, table, name), "first");
    }
    // The key lives on while the Lua state goes. The name is still "a", so the text alone gives no
    // sign of a change, and the key must notice the new environment to read "anew".
    LuaLoader::DisposeLuaEnv();
    LuaLoader::StartLuaEnv();
    Lua("T = { a = 'anew' }");
    EXPECT_EQ(ReadText(key, Lua<lua::LuaTable>("return T"), name), "anew");
}

} // namespace
} // namespace qel::testing
