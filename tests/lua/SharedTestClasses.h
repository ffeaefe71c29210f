// Shared (not engine-owned) classes the binding tests export: an account with a field, a property,
// a static factory, a shared parameter and result, a by-reference shared parameter, and a derived
// account whose base members are reached through the base's description; a ledger with methods only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Describe.h"

namespace qel::lua::test {

class Account {
    QEL_CLASS(Account, (), (balance, Open, Deposit, get_owner, get_partner, set_partner, MoveTo, Same), (), ())

    Account(std::string name, std::int64_t start) : balance(start), owner(std::move(name)) {}
    virtual ~Account() = default;

    static std::shared_ptr<Account> Open(std::string name, std::int64_t start)
    {
        return std::make_shared<Account>(std::move(name), start);
    }

    std::int64_t balance;
    std::int64_t Deposit(std::int64_t amount) { return balance += amount; }
    const std::string& get_owner() const { return owner; }
    const std::shared_ptr<Account>& get_partner() const { return partner; }
    void set_partner(std::shared_ptr<Account> other) { partner = std::move(other); }
    // Moves amount into to.
    void MoveTo(Account& to, std::int64_t amount)
    {
        balance -= amount;
        to.balance += amount;
    }
    static bool Same(const std::shared_ptr<Account>& a, const std::shared_ptr<Account>& b) { return a == b; }

private:
    std::string owner;
    std::shared_ptr<Account> partner;
};

class Savings : public Account {
    QEL_CLASS(Savings, (Account), (rate, OpenSavings, AddInterest), (), ())

    Savings(std::string name, std::int64_t start, std::int64_t percent) : Account(std::move(name), start), rate(percent) {}

    static std::shared_ptr<Savings> OpenSavings(std::string name, std::int64_t start, std::int64_t percent)
    {
        return std::make_shared<Savings>(std::move(name), start, percent);
    }

    std::int64_t rate;
    std::int64_t AddInterest() { return Deposit(balance * rate / 100); }
};

// A class whose export holds only methods.
class Ledger {
    QEL_CLASS(Ledger, (), (Add), (), ())

    std::int64_t Add(std::int64_t amount) { return total += amount; }

private:
    std::int64_t total = 0;
};

} // namespace qel::lua::test
