// A fixed-step runtime with request components on inactive scene objects, wired to a platform
// address and to handlers that record what reaches the session controller's side.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../engine/web/FramePump.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "records/Webrequest.h"

namespace qel::testing {

inline constexpr const char* TestToken = "learner-token-42";
inline constexpr const char* TestKey = "signing-key-7";
inline constexpr const char* TestInstitution = "INS-9";

inline std::chrono::system_clock::time_point TimeAt(double seconds)
{
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
}

// What the components handed to the session controller's side.
struct Outcomes {
    std::vector<nlohmann::ordered_json> created;
    std::vector<std::string> tokenErrors;
    std::vector<std::string> httpErrors;
    std::vector<std::string> warnings;
    std::vector<nlohmann::ordered_json> versions;

    std::size_t Count() const
    {
        return created.size() + tokenErrors.size() + httpErrors.size() + warnings.size() + versions.size();
    }
};

class RecordsFixture : public ::testing::Test {
protected:
    RecordsFixture() { engine::Log::SetConsole(false); }
    ~RecordsFixture() override { engine::Log::SetConsole(true); }

    // A component of type T on an inactive object, addressed to url with the test's session values.
    template <class T>
    T& Make(const std::string& url, const std::string& route)
    {
        auto& object = engine::GameObject::Create(std::string(T::TypeName));
        object.SetActive(false);
        T& component = object.template AddComponent<T>();
        component.Url = url;
        component.MethodName = route;
        component.Token = TestToken;
        component.PrivateKey = TestKey;
        component.credentialBase = url;
        component.institutionNo = TestInstitution;
        component.Type = "2";
        component.ID = "31";
        component.handlers = {
            .SetPutRequest = [this](const nlohmann::ordered_json& jo) { outcomes.created.push_back(jo); },
            .OnTokenError = [this](const std::string& m) { outcomes.tokenErrors.push_back(m); },
            .OnHttpError = [this](const std::string& m) { outcomes.httpErrors.push_back(m); },
            .httpWarningAction = [this](const std::string& m) { outcomes.warnings.push_back(m); },
            .OnVersionAnswer = [this](const nlohmann::ordered_json& jo) { outcomes.versions.push_back(jo); },
        };
        return component;
    }

    static void Activate(engine::Component& component) { component.get_gameObject().SetActive(true); }

    void PumpUntil(const std::function<bool()>& done, double seconds = 15)
    {
        engine::testing::PumpUntil(runtime, done, seconds);
    }
    // Runs frames for a while so that anything still due (a repeat, a late handler) would show.
    void Settle(int frames = 20)
    {
        for (int i = 0; i < frames; ++i) {
            runtime.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Outcomes outcomes;
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
};

} // namespace qel::testing
