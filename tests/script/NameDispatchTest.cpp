// Dispatch by event name: shapes, duplicates, handler equality, the position rule while handlers
// change the list, and failures reaching the raiser.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "script/EventManager.h"
#include "EventTestSupport.h"

using namespace qel;
using namespace qel::engine;
using qel::test::journal;
using qel::test::Joined;
using qel::test::Recorder;
using qel::test::UniqueName;

namespace {

using NameDispatch = qel::test::DispatchFixture;

// Six handlers of different shapes share one name, and each raise is compared with the whole
// journal, so an extra handler being called would show as well as a missing one. Arguments are
// matched by type and not converted between number types: 7 reaches HitInt but not HitFloat, and
// the double 0.5 reaches nobody. Text is one shape, whether passed as a literal or a std::string,
// and whether taken by value or by const reference.
TEST_F(NameDispatch, RaiseReachesOnlyHandlersOfItsShape)
{
    auto& r = Make("r");
    EventManager::RegisterEvent(name, Handler(r, &Recorder::Hit));
    EventManager::RegisterEvent(name, Handler(r, &Recorder::HitFloat));
    EventManager::RegisterEvent(name, Handler(r, &Recorder::HitFloatText));
    EventManager::RegisterEvent(name, Handler(r, &Recorder::HitText));
    EventManager::RegisterEvent(name, Handler(r, &Recorder::HitInt));
    EventManager::RegisterEvent(name, Handler(r, &Recorder::HitThree));

    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"none", [&] { EventManager::ExecuteEvent(name); }, "r"},
        {"float", [&] { EventManager::ExecuteEvent(name, 0.5f); }, "r(0.5)"},
        {"float, text", [&] { EventManager::ExecuteEvent(name, 0.5f, std::string("t")); }, "r(0.5,t)"},
        {"text literal", [&] { EventManager::ExecuteEvent(name, "lit"); }, "r(lit)"},
        {"int", [&] { EventManager::ExecuteEvent(name, 7); }, "r(7)"},
        {"int, text, bool", [&] { EventManager::ExecuteEvent(name, 1, "b", true); }, "r(1,b,true)"},
        {"double matches no float handler", [&] { EventManager::ExecuteEvent(name, 0.5); }, ""},
        {"text, float matches no (float, text)", [&] { EventManager::ExecuteEvent(name, "t", 0.5f); }, ""},
    };
    for (const auto& c : cases) {
        journal.clear();
        c.raise();
        EXPECT_EQ(Joined(), c.expected) << c.what;
    }
}

// Raising a name nobody registered and removing a handler that is not there both pass quietly. The
// removal of Hit leaves HitFloat in place although target and name agree, so the last raise still
// writes r(2).
TEST_F(NameDispatch, UnknownNamesAndUnknownHandlersAreNoErrors)
{
    auto& r = Make("r");
    EventManager::ExecuteEvent(name);
    EventManager::ExecuteEvent(name, 1.0f, "x");
    EventManager::UnRegisterEvent(name, Handler(r, &Recorder::Hit));
    EventManager::RegisterEvent(name, Handler(r, &Recorder::HitFloat));
    EventManager::UnRegisterEvent(name, Handler(r, &Recorder::Hit)); // other shape: not equal
    EventManager::ExecuteEvent(name, 2.0f);
    EXPECT_EQ(Joined(), "r(2)");
}

TEST_F(NameDispatch, DuplicatesRunTwiceAndAFreshEqualHandlerRemovesOne)
{
    auto& r = Make("r");
    auto& other = Make("o");
    EventManager::RegisterEvent(name, Handler(r, &Recorder::Hit));
    EventManager::RegisterEvent(name, Handler(r, &Recorder::Hit));
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Joined(), "r r");

    journal.clear();
    EventManager::UnRegisterEvent(name, Handler(other, &Recorder::Hit)); // other target: not equal
    // Handlers are compared by target and method, so one built on the spot matches the registered
    // ones. A removal takes out a single entry: two become one, and the second removal empties the
    // list.
    EventManager::UnRegisterEvent(name, Handler(r, &Recorder::Hit));
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Joined(), "r");

    journal.clear();
    EventManager::UnRegisterEvent(name, Handler(r, &Recorder::Hit));
    EventManager::ExecuteEvent(name); // an emptied list is like no list
    EXPECT_EQ(Joined(), "");
}

// Handlers a, b, c (on distinct targets) are registered in order; one of them changes the list
// while it runs. The journal of the first raise and of the next one.
TEST_F(NameDispatch, PositionRuleWhileHandlersChangeTheList)
{
    struct Case {
        const char* what;
        // The letter of the recorder that makes the change, 'a' to 'c'; it is turned into an index
        // into `rs` below.
        const char* actor;
        // Receives the event name and the recorders a, b, c and d, in that order.
        std::function<void(const std::string&, Recorder&, Recorder&, Recorder&, Recorder&)> change;
        std::string first;
        std::string second;
    };
    auto hit = [](Recorder& r) { return Handler(r, &Recorder::Hit); };
    // The results fit a walk by position that stays put when a different handler has moved into
    // the current place, and otherwise steps on. When b at position 1 removes a, the list becomes
    // b c and position 1 now holds c, which still runs. Additions go to the end and are reached by
    // the same raise; a removed handler that has not run yet is skipped.
    const std::vector<Case> cases = {
        {"a removes itself", "a", [&](auto& n, auto& a, auto&, auto&, auto&) { EventManager::UnRegisterEvent(n, hit(a)); },
         "a b c", "b c"},
        {"b removes a before it", "b", [&](auto& n, auto& a, auto&, auto&, auto&) { EventManager::UnRegisterEvent(n, hit(a)); },
         "a b c", "b c"},
        {"b registers d", "b", [&](auto& n, auto&, auto&, auto&, auto& d) { EventManager::RegisterEvent(n, hit(d)); },
         "a b c d", "a b c d"},
        {"b removes c after it", "b", [&](auto& n, auto&, auto&, auto& c, auto&) { EventManager::UnRegisterEvent(n, hit(c)); },
         "a b", "a b"},
        {"a empties the list", "a",
         [&](auto& n, auto& a, auto& b, auto& c, auto&) {
             EventManager::UnRegisterEvent(n, hit(a));
             EventManager::UnRegisterEvent(n, hit(b));
             EventManager::UnRegisterEvent(n, hit(c));
         },
         "a", ""},
    };
    for (const auto& c : cases) {
        // Each case needs its own name, because the registrations of the earlier cases are still
        // on the bus.
        const std::string n = name + "." + c.what;
        Recorder* rs[4] = {&Make("a"), &Make("b"), &Make("c"), &Make("d")};
        // d is created but not registered, so it appears in a journal only if the change adds it.
        for (int i = 0; i < 3; ++i)
            EventManager::RegisterEvent(n, hit(*rs[i]));
        Recorder& actor = *rs[c.actor[0] - 'a'];
        // The action clears itself first so that the second raise shows the changed list without
        // changing it again; otherwise "b registers d" would end in a second d. Clearing is
        // possible here because Recorder::Hit runs a copy of onHit, which keeps the captures
        // alive.
        actor.onHit = [&, n] {
            actor.onHit = nullptr;
            c.change(n, *rs[0], *rs[1], *rs[2], *rs[3]);
        };
        journal.clear();
        EventManager::ExecuteEvent(n);
        EXPECT_EQ(Joined(), c.first) << c.what;
        journal.clear();
        EventManager::ExecuteEvent(n);
        EXPECT_EQ(Joined(), c.second) << c.what;
    }
}

// The list a a b becomes a b when the first a removes one entry. The current position then holds a
// handler equal to the one that just ran, so it counts as already run and the walk goes on to b.
// The second raise finds the remaining a and b.
TEST_F(NameDispatch, AnEqualNeighbourOfAHandlerThatRemovesItselfIsNotCalled)
{
    auto& a = Make("a");
    auto& b = Make("b");
    EventManager::RegisterEvent(name, Handler(a, &Recorder::Hit));
    EventManager::RegisterEvent(name, Handler(a, &Recorder::Hit));
    EventManager::RegisterEvent(name, Handler(b, &Recorder::Hit));
    a.onHit = [&] {
        a.onHit = nullptr;
        EventManager::UnRegisterEvent(name, Handler(a, &Recorder::Hit));
    };
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Joined(), "a b");
    journal.clear();
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Joined(), "a b");
}

TEST_F(NameDispatch, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser)
{
    auto& a = Make("a");
    auto& b = Make("b");
    EventManager::RegisterEvent(name, Handler(a, &Recorder::Hit));
    EventManager::RegisterEvent(name, Handler(b, &Recorder::Hit));
    a.onHit = [] { throw std::runtime_error("handler failed"); };
    // The inner try checks the message and rethrows, so that EXPECT_THROW still sees the exception
    // and its type.
    EXPECT_THROW(
        try { EventManager::ExecuteEvent(name); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "handler failed");
            throw;
        },
        std::runtime_error);
    // Hit writes its entry before running onHit, so a appears although it threw; b is missing
    // because the raise ended there.
    EXPECT_EQ(Joined(), "a");
}

// Destroying an object does not take its handlers off the bus. The stale entry makes the next
// raise throw, so a component has to unregister itself, as TableHolder does in OnDestroy.
TEST_F(NameDispatch, ADestroyedTargetThatDidNotUnregisterFailsLoudly)
{
    auto& a = Make("a");
    EventManager::RegisterEvent(name, Handler(a, &Recorder::Hit));
    Object::DestroyImmediate(&a.get_gameObject());
    EXPECT_THROW(EventManager::ExecuteEvent(name), DestroyedObjectError);
}

class Base : public Component {
    QEL_CLASS(Base, (Component), (), (), ())
    virtual void Ping() { journal.push_back("base"); }
};

class Derived : public Base {
    QEL_CLASS(Derived, (Base), (), (), ())
    void Ping() override { journal.push_back("derived"); }
};

// Handler equality does not depend on whether the target was passed as Derived or as Base, so a
// handler registered through one can be removed through the other. The call itself stays virtual:
// &Base::Ping runs the override and writes "derived".
TEST_F(NameDispatch, AHandlerOfAnInheritedMethodIsTheSameWhereverItIsMade)
{
    auto& d = GameObject::Create("d").AddComponent<Derived>();
    EventManager::RegisterEvent(name, Handler(d, &Base::Ping));
    Base& asBase = d;
    EXPECT_TRUE(Handler(d, &Base::Ping) == Handler(asBase, &Base::Ping));
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Joined(), "derived");
    EventManager::UnRegisterEvent(name, Handler(asBase, &Base::Ping));
    journal.clear();
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Joined(), "");
}

void FreeHandler(const std::string& text)
{
    journal.push_back("free(" + text + ")");
}

void OtherFreeHandler(const std::string& text)
{
    journal.push_back("other(" + text + ")");
}

// A free function has no target, and these two have the same shape, so the function itself is what
// tells them apart when one is removed.
TEST_F(NameDispatch, FreeFunctionsAreEqualByFunction)
{
    EventManager::RegisterEvent(name, Handler(&FreeHandler));
    EventManager::RegisterEvent(name, Handler(&OtherFreeHandler));
    EventManager::UnRegisterEvent(name, Handler(&FreeHandler));
    EventManager::ExecuteEvent(name, std::string("x"));
    EXPECT_EQ(Joined(), "other(x)");
}

TEST_F(NameDispatch, KeyedHandlersAreEqualByIdentityAlone)
{
    // These variables only lend their addresses as distinct identities; their values are not read.
    int owner = 0, f1 = 0, f2 = 0;
    // Builds a handler whose identity is the pair of &owner and `value`. The tag lives in the
    // callable alone, so it shows which handler ran without affecting equality.
    auto keyed = [&](const void* value, std::string tag) {
        return Keyed<>(HandlerIdentity{&owner, value}, [tag] { journal.push_back(tag); });
    };
    EventManager::RegisterEvent(name, keyed(&f1, "one"));
    EventManager::RegisterEvent(name, keyed(&f2, "two"));
    EXPECT_TRUE(keyed(&f1, "x") == keyed(&f1, "y"));
    EXPECT_FALSE(keyed(&f1, "x") == keyed(&f2, "x"));
    EXPECT_FALSE(Keyed<>(HandlerIdentity{&f2, &f1}, [] {}) == keyed(&f1, "x")); // other owner
    // Removes "one" although this callable carries another tag, because the identity pair is the
    // same.
    EventManager::UnRegisterEvent(name, keyed(&f1, "made afresh"));
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Joined(), "two");
}

// The same name is used on the bus and on one object. Each raise has a matching handler in the
// other registry at most, until the last: the bus holds the plain Hit, the carrier holds HitInt,
// so raising 3 by name finds nothing and raising it on the carrier writes r(3).
TEST_F(NameDispatch, NameAndObjectRegistriesAreIndependent)
{
    auto& r = Make("r");
    auto& carrier = GameObject::Create("carrier");
    EventManager::RegisterEvent(name, Handler(r, &Recorder::Hit));
    EventManager::ExecuteEvent(carrier, name);
    EXPECT_EQ(Joined(), "");
    EventManager::RegisterEvent(carrier, name, Handler(r, &Recorder::HitInt));
    EventManager::ExecuteEvent(name, 3);
    EXPECT_EQ(Joined(), "");
    EventManager::ExecuteEvent(carrier, name, 3);
    EXPECT_EQ(Joined(), "r(3)");
}

} // namespace
