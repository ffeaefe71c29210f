// A registry of a test's own keeps what it registers to itself, the callable-by-name classes too.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/MethodReceivers.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"

using namespace qel::engine;

namespace {

class Bell : public Component {
    QEL_CLASS(Bell, (Component), (Ring), (), ())

public:
    void Ring() { ++rings; }
    int rings = 0;
};

TEST(TypeRegistry, ARegistryOfItsOwnFillsItsOwnMethodReceiversNotThePlayers)
{
    Runtime runtime{{.clock = ClockMode::FixedStep}};
    TypeRegistry own;
    own.Register<Bell>();
    Bell& bell = GameObject::Create("Bell").AddComponent<Bell>();
    EXPECT_EQ(own.Receivers().Call(bell, "Ring", MethodArguments{}), MethodLookup::Callable);
    EXPECT_EQ(bell.rings, 1);
    EXPECT_EQ(MethodReceivers::Default().Find(bell, "Ring", MethodArguments{}), MethodLookup::UnregisteredClass);
    EXPECT_NE(TypeRegistry::Default().Find("Transform"), nullptr);
}

} // namespace
