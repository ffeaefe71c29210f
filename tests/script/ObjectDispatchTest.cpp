// Dispatch under a scene object: shapes, forgetting emptied names, the collection-modified failure
// when handlers change the list they are called from, and failures reaching the raiser.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "script/CollectionModifiedError.h"
#include "script/EventManager.h"
#include "EventTestSupport.h"

using namespace qel;
using namespace qel::engine;
using qel::test::journal;
using qel::test::Joined;
using qel::test::Recorder;
using qel::test::UniqueName;

namespace {

// Drives EventManager through its calls that take a scene object and reads the outcome from one
// shared journal. Handlers wrap methods of labelled recorders; each run adds the label, with any
// arguments in brackets, and Joined returns the entries separated by spaces. Entries pile up until
// the journal is cleared, so a test clears it between phases or expects the sum. Some recorders
// carry an onHit action, which is how a handler changes its own list or throws in the middle of a
// raise.
class ObjectDispatch : public qel::test::DispatchFixture {
protected:
    // The collection-modified test compares the reported object path with this literal name, so
    // both have to change together.
    GameObject& carrier = GameObject::Create("carrier");
};

TEST_F(ObjectDispatch, RaiseReachesOnlyThisObjectsHandlersOfItsShape)
{
    auto& r = Make("r");
    auto& elsewhere = GameObject::Create("elsewhere");
    EventManager::RegisterEvent(carrier, name, Handler(r, &Recorder::Hit));
    EventManager::RegisterEvent(carrier, name, Handler(r, &Recorder::HitFloatText));
    // Has exactly the shape of the first raise below but sits under the other object, so a lookup
    // that ignored the object would leave r(0.25) in the journal.
    EventManager::RegisterEvent(elsewhere, name, Handler(r, &Recorder::HitFloat));

    EventManager::ExecuteEvent(carrier, name, 0.25f); // only a (float, text) handler here
    EXPECT_EQ(Joined(), "");
    EventManager::ExecuteEvent(carrier, name, 0.25f, "t");
    // Without arguments only Hit matches, and it writes the bare label, which gives the second
    // entry of "r(0.25,t) r".
    EventManager::ExecuteEvent(carrier, name);
    EXPECT_EQ(Joined(), "r(0.25,t) r");
    journal.clear();
    EventManager::ExecuteEvent(elsewhere, name, 0.25f);
    EXPECT_EQ(Joined(), "r(0.25)");
}

TEST_F(ObjectDispatch, RemovingTheLastHandlerMakesTheNameANoOpAndTheObjectStaysUsable)
{
    auto& r = Make("r");
    EventManager::RegisterEvent(carrier, name, Handler(r, &Recorder::Hit));
    EventManager::RegisterEvent(carrier, name, Handler(r, &Recorder::Hit));
    // A newly built Handler removes the stored one because both name the same recorder and method.
    // One call takes out one registration: two minus one leaves the single "r" expected below.
    EventManager::UnRegisterEvent(carrier, name, Handler(r, &Recorder::Hit));
    EventManager::ExecuteEvent(carrier, name);
    EXPECT_EQ(Joined(), "r");
    EventManager::UnRegisterEvent(carrier, name, Handler(r, &Recorder::Hit));
    EventManager::UnRegisterEvent(carrier, name, Handler(r, &Recorder::Hit)); // already gone
    journal.clear();
    EventManager::ExecuteEvent(carrier, name);
    EXPECT_EQ(Joined(), "");
    // The name was emptied above, so this registration has to start a new list for it.
    EventManager::RegisterEvent(carrier, name, Handler(r, &Recorder::Hit));
    EventManager::ExecuteEvent(carrier, name);
    EXPECT_EQ(Joined(), "r");
}

// Handlers a and b under the carrier; a does something while it runs. Whether the raise fails,
// what ran, and what a second raise runs (the change stays).
TEST_F(ObjectDispatch, ChangingTheListDuringItsDispatchFailsTheRaise)
{
    // The change receives the event name, the carrier and the recorders a, b and c, in that order.
    // The two strings are the journals of the raise during which the change happens and of a later
    // undisturbed raise.
    struct Case {
        const char* what;
        std::function<void(const std::string&, GameObject&, Recorder&, Recorder&, Recorder&)> change;
        bool fails;
        std::string first;
        std::string second;
    };
    auto hit = [](Recorder& r) { return Handler(r, &Recorder::Hit); };
    const std::vector<Case> cases = {
        {"a registers c", [&](auto& n, auto& o, auto&, auto&, auto& c) { EventManager::RegisterEvent(o, n, hit(c)); }, true,
         "a", "a b c"},
        {"a removes itself", [&](auto& n, auto& o, auto& a, auto&, auto&) { EventManager::UnRegisterEvent(o, n, hit(a)); },
         true, "a", "b"},
        {"a removes what is not there", [&](auto& n, auto& o, auto&, auto&, auto& c) { EventManager::UnRegisterEvent(o, n, hit(c)); },
         false, "a b", "a b"},
        {"a registers under another name", [&](auto& n, auto& o, auto&, auto&, auto& c) { EventManager::RegisterEvent(o, n + "+", hit(c)); },
         false, "a b", "a b"},
        {"a registers under the bare name", [&](auto& n, auto&, auto&, auto&, auto& c) { EventManager::RegisterEvent(n, hit(c)); },
         false, "a b", "a b"},
    };
    for (const auto& c : cases) {
        // All cases share one carrier, so each gets its own event name; otherwise handlers left by
        // an earlier case would run in the next one.
        const std::string n = name + "." + c.what;
        auto& a = Make("a");
        auto& b = Make("b");
        auto& extra = Make("c");
        EventManager::RegisterEvent(carrier, n, hit(a));
        EventManager::RegisterEvent(carrier, n, hit(b));
        a.onHit = [&, n] {
            // The change is made once only. The second raise has to show the list as the first
            // left it, for example "a b c" after c was registered, not "a b c c".
            a.onHit = nullptr;
            c.change(n, carrier, a, b, extra);
        };
        journal.clear();
        if (c.fails) {
            // Caught by hand instead of with EXPECT_THROW, because the name and path carried by
            // the error are checked too.
            try {
                EventManager::ExecuteEvent(carrier, n);
                ADD_FAILURE() << c.what << ": no error";
            } catch (const CollectionModifiedError& e) {
                EXPECT_EQ(e.EventName(), n);
                EXPECT_EQ(e.ObjectPath(), "carrier");
            }
        } else {
            EXPECT_NO_THROW(EventManager::ExecuteEvent(carrier, n)) << c.what;
        }
        // In the failing cases this is just "a": the change takes effect, but b is not reached in
        // that raise.
        EXPECT_EQ(Joined(), c.first) << c.what;
        journal.clear();
        EventManager::ExecuteEvent(carrier, n);
        EXPECT_EQ(Joined(), c.second) << c.what;
    }
}

// With a single handler there is nothing left to run after the change, so the failure can't depend
// on reaching a next handler. A dispatcher that checks only before calling another handler would
// miss this case.
TEST_F(ObjectDispatch, TheLastHandlerChangingTheListStillFails)
{
    auto& a = Make("a");
    EventManager::RegisterEvent(carrier, name, Handler(a, &Recorder::Hit));
    a.onHit = [&] { EventManager::UnRegisterEvent(carrier, name, Handler(a, &Recorder::Hit)); };
    EXPECT_THROW(EventManager::ExecuteEvent(carrier, name), CollectionModifiedError);
    journal.clear();
    // The removal holds although the raise threw: no handler is left, so the journal stays empty
    // and onHit is not run again.
    EventManager::ExecuteEvent(carrier, name);
    EXPECT_EQ(Joined(), "");
}

TEST_F(ObjectDispatch, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser)
{
    auto& a = Make("a");
    auto& b = Make("b");
    EventManager::RegisterEvent(carrier, name, Handler(a, &Recorder::Hit));
    EventManager::RegisterEvent(carrier, name, Handler(b, &Recorder::Hit));
    a.onHit = [] { throw std::invalid_argument("bad step"); };
    // The exception arrives with its own type, not wrapped in one of the bus.
    EXPECT_THROW(EventManager::ExecuteEvent(carrier, name), std::invalid_argument);
    // The entry "a" is there although onHit threw, so a recorder writes its label before it runs
    // the action. The missing b shows that the raise stopped there.
    EXPECT_EQ(Joined(), "a");
}

} // namespace
