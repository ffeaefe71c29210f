// The conversions int(v), float(v), bool(v) and text(v) of values as Lua delivers them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "BindingFixture.h"

namespace qel::testing {
namespace {

using BindConvertTest = BindingTest;

// Each row's expression is run as a Lua chunk, and the one BindValue it returns goes through all
// four conversions, so a row shows how they differ for the same value. An empty optional means
// that the conversion refuses the value, which is not the same as giving 0, false or an empty
// text.
TEST_F(BindConvertTest, EachConversionOfEachKindOfValue)
{
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A text must
    // spell a whole number to be an int, so '2.5' converts to float only. 3000000000 is above
    // 2147483647 and has no int. A number is true unless it is zero, NaN included, while a text is
    // a bool only as "true" or "false" in any case.
    const struct {
        const char* lua; // the value, as a Lua expression
        std::optional<std::int32_t> asInt;
        std::optional<float> asFloat;
        std::optional<bool> asBool;
        std::optional<std::string> asText;
    } cases[] = {
        {"2", 2, 2.0f, true, "2"},
        {"1.0", 1, 1.0f, true, "1"},
        {"2.5", 2, 2.5f, true, "2.5"},
        {"3.5", 4, 3.5f, true, "3.5"},
        {"-2.5", -2, -2.5f, true, "-2.5"},
        {"0", 0, 0.0f, false, "0"},
        {"0.0", 0, 0.0f, false, "0"},
        {"true", 1, 1.0f, true, "True"},
        {"false", 0, 0.0f, false, "False"},
        {"' -12 '", -12, -12.0f, std::nullopt, " -12 "},
        {"'+7'", 7, 7.0f, std::nullopt, "+7"},
        {"'2.5'", std::nullopt, 2.5f, std::nullopt, "2.5"},
        {"'TRUE'", std::nullopt, std::nullopt, true, "TRUE"},
        {"'fAlse'", std::nullopt, std::nullopt, false, "fAlse"},
        {"'yes'", std::nullopt, std::nullopt, std::nullopt, "yes"},
        {"''", std::nullopt, std::nullopt, std::nullopt, ""},
        {"3000000000", std::nullopt, 3e9f, true, "3000000000"},
        {"'3000000000'", std::nullopt, 3e9f, std::nullopt, "3000000000"},
        {"0/0", std::nullopt, std::numeric_limits<float>::quiet_NaN(), true, "NaN"},
        {"{}", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"print", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"nil", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const BindValue v = Lua<BindValue>(std::string("return ") + c.lua);
        EXPECT_EQ(ToInt(v), c.asInt) << c.lua;
        EXPECT_EQ(ToBool(v), c.asBool) << c.lua;
        EXPECT_EQ(ToText(v), c.asText) << c.lua;
        // NaN is unequal to itself, so comparing the optionals directly would fail the 0/0 row.
        // Presence is compared first, then the values if both sides have one.
        const std::optional<float> f = ToFloat(v);
        EXPECT_EQ(f.has_value(), c.asFloat.has_value()) << c.lua;
        if (f && c.asFloat && std::isnan(*c.asFloat)) {
            EXPECT_TRUE(std::isnan(*f)) << c.lua;
        } else if (f && c.asFloat) {
            EXPECT_FLOAT_EQ(*f, *c.asFloat) << c.lua;
        }
    }
}

TEST_F(BindConvertTest, AValueKeepsWhatLuaHoldsAndCopiesHoldTheirOwnReference)
{
    // Lua keeps 1 and 1.0 as different number subtypes, and the value must too, although both
    // convert to the int 1 and the text "1".
    const BindValue integer = Lua<BindValue>("return 1");
    const BindValue number = Lua<BindValue>("return 1.0");
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(integer.Get()));
    EXPECT_TRUE(std::holds_alternative<double>(number.Get()));
    // Declared outside the block so that it outlives the value it is assigned from. The global
    // shared keeps the table itself alive; what ends with the block is the first value's
    // reference.
    BindValue copy;
    {
        const BindValue table = Lua<BindValue>("shared = { x = 5 } return shared");
        copy = table;
    }
    const auto* held = std::get_if<lua::LuaTable>(&copy.Get());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Get<int>("x"), 5);
    // The write goes through the global, so reading 6 from the copy shows that it refers to the
    // same table and holds no snapshot of it.
    Lua("shared.x = 6");
    EXPECT_EQ(held->Get<int>("x"), 6);
}

} // namespace
} // namespace qel::testing
