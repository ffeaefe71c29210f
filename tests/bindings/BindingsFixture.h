// The binding fixture with the visual and control bindings listed for scripts before its Lua
// environment starts, a root bound to the global table T, and a way to put one binding on a new
// object under that root with its settings made before it wakes.
#pragma once

#include <functional>
#include <string>

#include "../binding/BindingFixture.h"
#include "bindings/ControlBindingExports.h"
#include "bindings/VisualBindingExports.h"
#include "engine/RectTransform.h"

namespace qel::testing {

struct ListedFirst {
    ListedFirst()
    {
        ListVisualBindingClasses();
        ListControlBindingClasses();
    }
};

class BindingsTest : private ListedFirst, public BindingTest {
protected:
    BindingsTest()
    {
        Lua("T = {}");
        root = &Root("T");
    }

    // A new object under the root holding a B (and, before it, the components prepare adds),
    // woken and registered with the root by the next frame.
    template <class B>
    B& Add(const std::string& name, const std::function<void(engine::GameObject&, B&)>& settings = {},
           const std::function<void(engine::GameObject&)>& prepare = {})
    {
        engine::GameObject& object = Inactive(name, &root->get_gameObject());
        if (prepare)
            prepare(object);
        auto& binding = object.AddComponent<B>();
        if (settings)
            settings(object, binding);
        object.SetActive(true);
        runtime.Frame();
        return binding;
    }

    // Sets T's fields by a Lua statement and runs a full pass of the root.
    void Show(const std::string& assignments)
    {
        Lua(assignments);
        root->UpdateView();
    }

    QelBindingRoot* root = nullptr;
};

} // namespace qel::testing
