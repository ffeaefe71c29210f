// Shared objects in Lua: one value per object, members through the description, conversions of
// shared_ptr parameters and results both ways, and release of the native share on collection.
#include <memory>
#include <string>
#include <tuple>

#include "LuaFixture.h"
#include "SharedTestClasses.h"

namespace qel::lua::test {
namespace {

using SharedObjectTest = LuaFixture;

TEST_F(SharedObjectTest, TheSameObjectIsTheSameLuaValueAndSharesIt)
{
    auto account = Account::Open("ann", 5);
    SetGlobal("a", account);
    SetGlobal("b", account);
    EXPECT_TRUE(env.DoString<bool>("return rawequal(a, b)"));
    // One share belongs to the local variable and one to Lua. Two globals do not make two shares,
    // because both refer to the same Lua value.
    EXPECT_EQ(account.use_count(), 2);
    env.DoString("a.partner = native.Account.Open('bob', 1)");
    // Stops the test here if it fails, as the next line dereferences the partner.
    ASSERT_NE(account->get_partner(), nullptr);
    EXPECT_EQ(account->get_partner()->get_owner(), "bob");
    EXPECT_TRUE(env.DoString<bool>("return rawequal(a.partner, a.partner) and native.Account.Same(a.partner, a.partner)"));
    EXPECT_FALSE(env.DoString<bool>("return native.Account.Same(a, a.partner)"));
    // Coming back from Lua it is the same object, not a copy.
    EXPECT_EQ(env.DoString<std::shared_ptr<Account>>("return a"), account);
}

TEST_F(SharedObjectTest, FieldsPropertiesMethodsAndReferences)
{
    auto account = Account::Open("ann", 10);
    SetGlobal("a", account);
    // The balance starts at 10, is set to 20, grows to 25 with the deposit and drops to 18 when 7
    // moves to the other account. after was taken before the move, so it stays 25.
    const auto [owner, after, balance] = env.DoString<std::tuple<std::string, std::int64_t, std::int64_t>>(R"(
        local other = native.Account.Open('bob', 0)
        a.balance = 20
        local after = a:Deposit(5)
        a:MoveTo(other, 7)
        return a.owner, after, other.balance)");
    EXPECT_EQ(owner, "ann");
    EXPECT_EQ(after, 25);
    EXPECT_EQ(balance, 7);
    EXPECT_EQ(account->balance, 18);
    // Self counts as argument 1, so the account passed to MoveTo is argument 2.
    const std::tuple<const char*, const char*> failures[] = {
        {"a:MoveTo(nil, 1)", "Account.MoveTo: argument 2: expected a Account, got a nil"},
        {"native.Account.Deposit({}, 1)", "Account.Deposit: expected a Account as self, got a table"},
        {"a.partner = native.Vector2(1, 2)", "expected a Account, got a Vector2"},
        {"return a.nothing", "Account has no member 'nothing'"},
    };
    for (auto [code, expected] : failures) {
        auto [ok, message] = env.DoString<std::tuple<bool, std::string>>(std::string("return pcall(function() ") + code + " end)");
        EXPECT_FALSE(ok) << code;
        EXPECT_NE(message.find(expected), std::string::npos) << code << ": " << message;
    }
}

TEST_F(SharedObjectTest, AMethodsOnlyClassFindsMethodsInItsTableAndNamesWhatIsMissing)
{
    SetGlobal("l", std::make_shared<Ledger>());
    EXPECT_EQ(env.DoString<std::int64_t>("l:Add(2) return l:Add(3)"), 5);
    // With methods only, __index can be a table and a lookup needs no native call. A plain table
    // would answer nil for an unknown name, yet the cases below require an error.
    EXPECT_TRUE(env.DoString<bool>("return type(getmetatable(l).__index) == 'table'"));
    // A key that is not a string is reported by its type, so l[1] gives 'number'.
    const std::tuple<const char*, const char*> failures[] = {
        {"return l.nothing", "Ledger has no member 'nothing'"},
        {"return l[1]", "Ledger has no member 'number'"},
        {"l.total = 1", "Ledger has no settable member 'total'"},
        {"l.Add({}, 1)", "Ledger.Add: expected a Ledger as self, got a table"},
    };
    for (auto [code, expected] : failures) {
        auto [ok, message] = env.DoString<std::tuple<bool, std::string>>(std::string("return pcall(function() ") + code + " end)");
        EXPECT_FALSE(ok) << code;
        EXPECT_NE(message.find(expected), std::string::npos) << code << ": " << message;
    }
}

TEST_F(SharedObjectTest, DerivedObjectsReachTheirBaseMembersAndPassAsTheBase)
{
    // partner is declared for the base class, but reading it back gives the same Lua value as s,
    // so the derived members stay reachable. Interest turns 200 into 220.
    const auto [interest, owner, same] = env.DoString<std::tuple<std::int64_t, std::string, bool>>(R"(
        local s = native.Savings.OpenSavings('cy', 200, 10)
        local plain = native.Account.Open('dee', 0)
        plain.partner = s
        return s:AddInterest(), s.owner, rawequal(plain.partner, s))");
    EXPECT_EQ(interest, 220);
    EXPECT_EQ(owner, "cy");
    EXPECT_TRUE(same);
    // The other direction is refused: a plain Account does not pass as self for a Savings method.
    // pcall's first result, false, is the one converted.
    EXPECT_FALSE(env.DoString<bool>("return pcall(native.Savings.AddInterest, native.Account.Open('e', 1))"));
}

TEST_F(SharedObjectTest, CollectingTheValueReleasesTheNativeShare)
{
    // Watches the account without holding a share of it.
    std::weak_ptr<Account> watched;
    {
        auto account = Account::Open("gone", 1);
        watched = account;
        // When this block ends the native share is gone, and the one held by Lua is all that keeps
        // the account alive.
        SetGlobal("a", account);
    }
    EXPECT_FALSE(watched.expired());
    // Clearing the global drops the last Lua reference; without that, collection would leave the
    // account in place.
    env.DoString("a = nil; collectgarbage(); collectgarbage()");
    EXPECT_TRUE(watched.expired());
}

} // namespace
} // namespace qel::lua::test
