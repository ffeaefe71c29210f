// The binding fixture with the procedure bindings listed for scripts and helpers for their tests:
// a bound table T on a root, components added under it with their settings, a director playing a
// timeline document whose step clips are real TimelinePlayableAssets, and frames run until a
// condition holds (bounded, so a broken condition fails instead of hanging).
#pragma once

#include <functional>
#include <string>

#include "../binding/BindingFixture.h"
#include "bindings/ProcedureBindingExports.h"
#include "bindings/TimelinePlayableAsset.h"
#include "engine/Time.h"
#include "engine/media/PlayableDirector.h"
#include "engine/media/TimelineAsset.h"

namespace qel::testing {

class ProcedureBindingTest : public BindingTest {
protected:
    ProcedureBindingTest()
    {
        // The environment exports what is listed when it starts: started again with the family.
        ListProcedureBindingClasses();
        LuaLoader::DisposeLuaEnv();
        LuaLoader::StartLuaEnv();
        clipTypes.Register<TimelinePlayableAsset>();
    }

    // A root bound to the global table T (made from the Lua constructor text).
    QelBindingRoot& TableRoot(const std::string& table)
    {
        Lua("T = " + table);
        return Root("T");
    }

    // A component of type C on a new object under parent, set up by settings before it wakes.
    template <class C>
    static C& Add(engine::GameObject& parent, const std::string& name, const std::function<void(C&)>& settings = {})
    {
        engine::GameObject& object = Inactive(name, &parent);
        C& component = object.AddComponent<C>();
        if (settings)
            settings(component);
        object.SetActive(true);
        return component;
    }

    // A stopped director on its own object, holding the timeline document.
    engine::PlayableDirector& Director(const std::string& timeline)
    {
        engine::GameObject& object = Inactive("Director");
        auto& director = object.AddComponent<engine::PlayableDirector>();
        director.playOnAwake = false;
        director.playableAsset = engine::TimelineAsset::FromJson("Case.playable", timeline, clipTypes);
        object.SetActive(true);
        return director;
    }

    // Runs frames until done() holds; false when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            runtime.Frame();
        }
        return done();
    }
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            runtime.Frame();
    }
    std::size_t TimesLogged(const std::string& text) const { return static_cast<std::size_t>(std::ranges::count(log, text)); }

    engine::ClipTypeRegistry clipTypes;
};

} // namespace qel::testing
