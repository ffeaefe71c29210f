// A runtime with a scene (so objects can be created) and a Lua environment with the test classes.
#pragma once

#include <gtest/gtest.h>

#include "TestClasses.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "lua/LuaEnv.h"

namespace qel::lua::test {

class LuaFixture : public ::testing::Test {
protected:
    Counter& NewCounter(const std::string& name = "counter")
    {
        return engine::GameObject::Create(name).AddComponent<Counter>();
    }
    // Sets a global to a native value.
    template <class T>
    void SetGlobal(const char* name, const T& value)
    {
        env.Globals().Set(name, value);
    }

    // Before the environment, which exports the lists when it is created.
    bool listed = (ListTestClasses(), true);
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    LuaEnv env;
};

} // namespace qel::lua::test
