// The binding fixture with the whole player's types registered (so that copies can be made),
// the motion and camera bindings listed for scripts, a seeded random source and an input source
// whose state a test sets frame by frame, and a binding root over the table T.
#pragma once

#include <memory>

#include "../binding/BindingFixture.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "session/PlayerTypes.h"

namespace qel::testing {

// The input a test holds: every frame samples exactly this state.
class HeldInput final : public engine::InputSource {
public:
    explicit HeldInput(std::shared_ptr<engine::InputState> state) : state_(std::move(state)) {}
    void Sample(engine::InputState& state) override { state = *state_; }

private:
    std::shared_ptr<engine::InputState> state_;
};

class MotionTest : public BindingTest {
protected:
    MotionTest()
    {
        RegisterPlayerTypes(engine::TypeRegistry::Default());
        ListPlayerScriptClasses();
        // Environments read the class lists when they start: a fresh one sees the classes above.
        LuaLoader::DisposeLuaEnv();
        LuaLoader::StartLuaEnv();
        engine::Input::Install(runtime, std::make_unique<HeldInput>(input));
    }

    // A binding of type T on a new object under parent, given its settings before it wakes.
    template <class T>
    T& Add(engine::GameObject& parent, const std::string& name, const std::function<void(T&)>& settings = {})
    {
        engine::GameObject& object = Inactive(name, &parent);
        auto& binding = object.AddComponent<T>();
        if (settings)
            settings(binding);
        object.SetActive(true);
        return binding;
    }

    static engine::Transform& At(const std::string& name, const engine::Vector3& position)
    {
        auto& t = engine::GameObject::Create(name).get_transform();
        t.set_position(position);
        return t;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.Frame();
    }

    // A root over the global table T, on which the bindings under test sit.
    void SetUp() override
    {
        Lua("T = {}");
        root = &Root("T");
    }
    // Runs lua, then a pass of the root.
    void Pass(const std::string& lua)
    {
        Lua(lua);
        root->UpdateView();
    }
    engine::GameObject& Host() { return root->get_gameObject(); }

    std::shared_ptr<engine::InputState> input = std::make_shared<engine::InputState>();
    QelBindingRoot* root = nullptr;
};

} // namespace qel::testing
