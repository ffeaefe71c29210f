// A case table "Case" bound by a root, with the scoring components under it as a scene would hold
// them: a submit watcher (Paths "steps" and "submit", event "Submit"), the record builder (Path
// "steps") and, on request, the score and exam text bindings. Records raised as "GetScoreData" are
// kept in order.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../binding/BindingFixture.h"
#include "binding/QelItemRoot.h"
#include "script/EventManager.h"
#include "scoring/QelBindSetupSubmit.h"
#include "scoring/QelGetSetupCount.h"
#include "scoring/ScoringExports.h"

namespace qel::testing {

using Json = nlohmann::ordered_json;

inline std::vector<Json>& Received()
{
    static std::vector<Json> received;
    return received;
}

inline void KeepRecord(const Json& record)
{
    Received().push_back(record);
}

class ScoringTest : public BindingTest {
protected:
    ScoringTest()
    {
        Received().clear();
        ListScoringClasses();
        EventManager::RegisterEvent("GetScoreData", Handler(&KeepRecord));
    }
    ~ScoringTest() override { EventManager::UnRegisterEvent("GetScoreData", Handler(&KeepRecord)); }

    void SetUp() override
    {
        Lua("Case = { steps = {}, submit = false }");
        root = &Root("Case");
        submit = &Add<QelBindSetupSubmit>("Submit", [](QelBindSetupSubmit& s) {
            s.Paths = {"steps", "submit"};
            s.EventName = "Submit";
        });
        counter = &Add<QelGetSetupCount>("Count", [](QelGetSetupCount& c) {
            c.Path = "steps";
            c.SetupSubmitMsg = "Submit";
        });
        runtime.Frame();
    }

    // A component of type T on a new child of the root, set up before it wakes.
    template <class T, class F>
    T& Add(const std::string& name, F&& settings)
    {
        engine::GameObject& object = Inactive(name, &root->get_gameObject());
        T& component = object.AddComponent<T>();
        settings(component);
        object.SetActive(true);
        return component;
    }

    // Sets the steps from Lua source (an array constructor), submits, and gives the one record.
    Json Submit(const std::string& steps)
    {
        Lua("Case.steps = " + steps + "; Case.submit = true");
        root->UpdateView();
        Lua("Case.submit = false");
        EXPECT_EQ(Received().size(), 1u);
        return Received().empty() ? Json() : Received().back();
    }

    QelBindingRoot* root = nullptr;
    QelBindSetupSubmit* submit = nullptr;
    QelGetSetupCount* counter = nullptr;
};

} // namespace qel::testing
