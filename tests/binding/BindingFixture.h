// A runtime on the fixed-step clock with a started script host (a Main that does nothing) and
// the binding classes listed, a log kept line by line, and two small bindings that note every
// refresh in a journal: Probe (one field, shown as text(v)) and MultiProbe (several fields).
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binding/BindConvert.h"
#include "binding/BindingExports.h"
#include "binding/QelBindMultiple.h"
#include "binding/QelBindSingle.h"
#include "binding/QelBindingRoot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "script/LuaLoader.h"

namespace qel::testing {

inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

class Probe final : public QelBindSingle {
    QEL_CLASS(Probe, (QelBindSingle), (), (), ())
    void UpdateView() override
    {
        QelBindSingle::UpdateView();
        Journal().push_back(get_gameObject().get_name() + "=" + ToText(Value()).value_or("nil"));
    }
};

class MultiProbe final : public QelBindMultiple {
    QEL_CLASS(MultiProbe, (QelBindMultiple), (), (), ())
    void UpdateView() override
    {
        QelBindMultiple::UpdateView();
        Journal().push_back(get_gameObject().get_name() + ":multiple");
    }
};

class BindingTest : public ::testing::Test {
protected:
    BindingTest()
    {
        Journal().clear();
        ListBindingClasses();
        LuaLoader::DisposeLuaEnv();
        LuaLoader::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
            if (name == "Main.lua")
                return "Main = {} function Main:Init() end function Main:SetModule() end";
            return std::nullopt;
        });
        LuaLoader::StartLuaEnv();
    }
    ~BindingTest() override
    {
        LuaLoader::DisposeLuaEnv();
        LuaLoader::SetScriptSource(nullptr);
    }

    static void Lua(const std::string& code) { LuaLoader::get_LuaEnv()->DoString(code); }
    template <class R>
    static R Lua(const std::string& code)
    {
        return LuaLoader::get_LuaEnv()->DoString<R>(code);
    }

    // An object made inactive, so that components added to it get their settings before they wake.
    static engine::GameObject& Inactive(const std::string& name, engine::GameObject* parent = nullptr)
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetActive(false);
        if (parent)
            object.get_transform().SetParent(&parent->get_transform(), false);
        return object;
    }

    // A plain root bound to the global table, woken at once.
    QelBindingRoot& Root(const std::string& table, const std::function<void(QelBindingRoot&)>& settings = {})
    {
        engine::GameObject& object = Inactive(table);
        auto& root = object.AddComponent<QelBindingRoot>();
        if (settings)
            settings(root);
        object.SetActive(true);
        return root;
    }

    // A single-field binding under parent, woken at once and registered in the next frame.
    static Probe& AddProbe(engine::GameObject& parent, const std::string& name, const std::string& path, int callIndex = 100)
    {
        engine::GameObject& object = Inactive(name, &parent);
        auto& probe = object.AddComponent<Probe>();
        probe.Path = path;
        probe.CallIndex = callIndex;
        object.SetActive(true);
        return probe;
    }

    bool Logged(const std::string& text) const { return std::ranges::find(log, text) != log.end(); }
    std::size_t ErrorsLogged() const { return errors; }

    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    std::vector<std::string> log;
    std::size_t errors = 0;
    engine::ScopedLogListener listener{[this](engine::LogLevel level, std::string_view text) {
        log.emplace_back(text);
        if (level == engine::LogLevel::Error)
            ++errors;
    }};
};

} // namespace qel::testing
