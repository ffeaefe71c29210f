// The binding test runtime with the media bindings listed and registered, a global table T bound
// to a root, and a Lua journal `calls` that the table's functions append to. Frames run on the
// fixed-step clock (1/60 s each), so every wait is game time.
#pragma once

#include <cmath>
#include <string>

#include "../binding/BindingFixture.h"
#include "bindings/MediaBindingExports.h"
#include "bindings/MediaBindingTypes.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

namespace qel::testing {

class MediaBindingTest : public BindingTest {
protected:
    MediaBindingTest()
    {
        ListMediaBindingClasses();
        RegisterMediaBindingTypes(engine::TypeRegistry::Default());
        // An environment reads the class lists when it is made: a fresh one sees the media bindings.
        LuaLoader::DisposeLuaEnv();
        LuaLoader::StartLuaEnv();
        Lua("calls = {} T = {} function T.record(...) local parts = {} "
            "for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end "
            "calls[#calls + 1] = table.concat(parts, ',') end");
    }

    // A component of type C on a new object under the root of T, set up by settings before it wakes.
    template <class C, class Settings>
    C& Add(const std::string& name, Settings&& settings)
    {
        engine::GameObject& object = Inactive(name, &TableRoot().get_gameObject());
        C& component = object.AddComponent<C>();
        settings(component);
        object.SetActive(true);
        return component;
    }

    QelBindingRoot& TableRoot()
    {
        if (!root)
            root = &Root("T");
        return *root;
    }

    std::vector<std::string> Calls() { return Lua<std::vector<std::string>>("return calls"); }

    // Runs frames for the given game seconds.
    void RunFor(double seconds)
    {
        const double until = engine::Time::get_time() + seconds;
        while (engine::Time::get_time() < until - 1e-9)
            runtime.Frame();
    }

    static constexpr double FrameSeconds = 1.0 / 60;
    QelBindingRoot* root = nullptr;
};

} // namespace qel::testing
