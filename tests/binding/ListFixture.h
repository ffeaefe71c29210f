// The binding fixture with what bound lists need: the player's types registered (copies are made
// through the type registry), a Lua array of n element tables { name = "e<k>" } under P.list, a
// root bound to P, and cell templates: a rect with an item root and a Probe child named Label
// that shows the element's name.
#pragma once

#include <string>

#include "BindingFixture.h"
#include "binding/BindingTypes.h"
#include "binding/QelItemRoot.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

namespace qel::testing {

class ListTest : public BindingTest {
protected:
    ListTest()
    {
        auto& types = engine::TypeRegistry::Default();
        engine::RegisterUiTypes(types);
        RegisterBindingTypes(types);
        types.Register<Probe>();
    }

    // P.list = { {name = 'e1'}, ... {name = 'e<n>'} }.
    static void Elements(int n)
    {
        Lua("P = P or {}; P.list = {}; for k = 1, " + std::to_string(n) + " do P.list[k] = { name = 'e' .. k } end");
    }

    static engine::RectTransform& Rect(engine::GameObject& object, engine::Vector2 size)
    {
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.sizeDelta = size;
        return rect;
    }

    // An inactive template named name, of the given size, anchored and pivoted at its parent's
    // top-left corner.
    static engine::GameObject& CellTemplate(const std::string& name, engine::Vector2 size = {100, 100})
    {
        engine::GameObject& cell = Inactive(name);
        engine::RectTransform& rect = Rect(cell, size);
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        cell.AddComponent<QelItemRoot>();
        engine::GameObject& label = Inactive("Label", &cell);
        label.AddComponent<Probe>().Path = "name";
        label.SetActive(true);
        return cell;
    }
};

} // namespace qel::testing
