// A main scene for the start-up sequence: StartParam, Init with its loading display, the
// configuration, resource, language and layer managers and the tip display, over a content
// source of five packages ("Common" with the scripts, the canvas and the preload list;
// "CommonShader"; the branch "Case" with its first panel; "A" and "B", which the branch's row
// lists), optionally published to a content server or shipped in the built-in folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../config/ConfigContentTest.h"
#include "assets/PackageWriter.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "content/AssetProxy.h"
#include "content/HotService.h"
#include "content/PatchUpdater.h"
#include "content/ResourcesManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "launch/Init.h"
#include "launch/StartParam.h"
#include "script/LuaLoader.h"
#include "session/SessionState.h"
#include "ui/Annulus.h"
#include "ui/LayerManager.h"
#include "ui/SmoothProgressBar.h"

namespace qel::testing {

// A test goes through the fixture in a fixed order: the constructor has already written the source
// tree, Publish optionally packs it into Server() or Builtin(), BuildScene creates the objects,
// and RunCase drives the frames. RunCase dereferences init, so BuildScene has to come before it.
// What happened is then read from failures, log, Preloaded() and ScriptsStarted().
class StartupFixture : public ::testing::Test {
protected:
    StartupFixture()
    {
        // Setting QEL_TEST_LOG to anything, even an empty value, keeps the log on the console. The
        // destructor turns the console back on, so a quiet test does not silence what follows it.
        engine::Log::SetConsole(std::getenv("QEL_TEST_LOG") != nullptr);
        engine::RegisterUiTypes(engine::TypeRegistry::Default());
        // The session state is reached through static calls and outlives a single test. It is
        // reset here and again in the destructor, so neither an earlier nor a later test sees this
        // one's values.
        SessionState::Reset();
        Init::ContentSource = Source();
        // The handler is a static of Init, not a member of the component, so it can be installed
        // before BuildScene. RunCase watches the vector it fills and stops waiting at the first
        // message.
        Init::ShowFailure = [this](const std::string& message) { failures.push_back(message); };
        WriteSource();
    }
    ~StartupFixture() override
    {
        SessionState::Reset();
        engine::Log::SetConsole(true);
    }

    fs::path Source() const { return temp.path / "source"; }
    fs::path Builtin() const { return temp.path / "builtin"; }
    fs::path Server() const { return temp.path / "server"; }

    void WriteSource()
    {
        // Each entry names a package and the asset folders its bundle takes in. Publish reads its
        // plans from this file and repeats the five names, so a package added here also has to be
        // added to the list there.
        WriteText(Source() / "packages.json", R"({"packages": [
            {"name": "Common", "bundles": [{"name": "c.bundle", "paths": ["Assets/ART", "Assets/ResN/Common/Config"]}],
             "tags": {"UI": ["Assets/ART/UI"]}},
            {"name": "CommonShader", "bundles": [{"name": "s.bundle", "paths": ["Assets/ResN/Common/Shader"]}]},
            {"name": "Case", "bundles": [{"name": "case.bundle", "paths": ["Assets/ResN/Case"]}],
             "tags": {"UI": ["Assets/ResN/Case/UI"]}},
            {"name": "A", "bundles": [{"name": "a.bundle", "paths": ["Assets/ResN/A"]}]},
            {"name": "B", "bundles": [{"name": "b.bundle", "paths": ["Assets/ResN/B"]}]}]})");
        // The script leaves traces in Lua globals: initAt, module and started. ScriptsStarted()
        // reads started, so renaming that global breaks it without any compile error.
        WriteText(Source() / "Assets/ART/LuaSrcipt/Main.lua", R"(
            Main = {}
            function Main:Init(args) initAt = native.Time.time end
            function Main:SetModule(value) module = value end
            function Main:Start() started = true end)");
        WriteText(Source() / "Assets/ART/UI/UIPrefab/CommonPrefab/Canvas.prefab", R"({"name": "Canvas",
            "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [{"name": "FixedLayer"}, {"name": "MostLayer"}, {"name": "TipsLayer"}, {"name": "FloatLayer"}]})");
        // One row: branch "Case" needs packages A and B and has CasePanel as its panel.
        // Preloaded() compares with that same panel name, so the two have to change together.
        WriteText(Source() / "Assets/ResN/Common/Config/preloadlisttable",
                  PreloadTable({{"Case", {"A", "B"}, {"CasePanel"}}}));
        WriteText(Source() / "Assets/ResN/Common/Shader/MyShaderVariants.shadervariants",
                  R"({"variants": [{"shader": "Standard"}]})");
        WriteText(Source() / "Assets/ResN/Case/UI/CasePanel.prefab", R"({"name": "CasePanel"})");
        // A and B carry payloads of different sizes, 3000 and 5000 bytes, 8000 together before
        // packing.
        WriteText(Source() / "Assets/ResN/A/a.txt", std::string(3000, 'a'));
        WriteText(Source() / "Assets/ResN/B/b.txt", std::string(5000, 'b'));
    }

    // signingKeyOf: the private key that signs a package's release (serial 1); none: unsigned.
    void Publish(const fs::path& folder, const std::function<std::optional<std::string>(std::string_view)>& signingKeyOf = {})
    {
        for (const char* package : {"Common", "CommonShader", "Case", "A", "B"}) {
            // Declared inside the loop so that it starts empty for each package, and one package's
            // key cannot carry over to the next.
            std::optional<assets::ReleaseSigning> signing;
            // The function is tested before it is called, because calling an empty std::function
            // throws. It may also return nothing for a single package, so one call can publish
            // signed and unsigned packages side by side.
            if (const auto key = signingKeyOf ? signingKeyOf(package) : std::nullopt)
                signing = assets::ReleaseSigning{*key, 1};
            // All packages are written as version "1" with default scramble settings, into
            // whichever folder the caller passes.
            assets::WritePackage(assets::ReadPackagePlan(Source(), package), "1", folder, ContentScrambler(ScrambleSettings{}),
                                 signing);
        }
    }

    // The main scene; withLayers false leaves the layer manager out.
    void BuildScene(PlayMode mode, bool withLayers = true)
    {
        auto& start = engine::GameObject::Create("StartParam");
        startParam = &start.AddComponent<StartParam>();
        // The component already exists when the mode is set, so the mode has to be in place before
        // the first frame runs.
        startParam->PlayMode = mode;
        auto& initObject = engine::GameObject::Create("Init");
        init = &initObject.AddComponent<Init>();
        tips = &engine::GameObject::Create("Tips").AddComponent<engine::Text>();
        initObject.AddComponent<HotService>().Tips = *tips;
        label = &engine::GameObject::Create("Percent").AddComponent<engine::Text>();
        init->ProgressBarText = *label;
        auto& ring = engine::GameObject::Create("Ring");
        ring.AddComponent<Annulus>();
        init->ProgressBar = ring.AddComponent<SmoothProgressBar>();
        loadingBar = &engine::GameObject::Create("LoadingBar");
        // Starts hidden and is not shown by the fixture later, so a test that finds it active
        // knows the start-up code did it.
        loadingBar->SetActive(false);
        init->LoadingBar = *loadingBar;
        auto& managers = engine::GameObject::Create("Managers");
        managers.AddComponent<ResourcesManager>();
        managers.AddComponent<ConfigManager>();
        managers.AddComponent<LanguageManager>();
        if (withLayers) {
            auto& layers = engine::GameObject::Create("UI");
            layers.AddComponent<LayerManager>().UseLuaLoader = true;
        }
    }

    // Starts the sequence and runs frames until the branch's first panel is being preloaded, a
    // failure is shown, or the time is up.
    void RunCase(const std::string& branch, double seconds = 20)
    {
        // The task is detached, not awaited, because it only advances while frames run. Its
        // outcome is seen through Preloaded() and failures.
        init->LoadCase(branch).Detach();
        // Which of the three conditions ended the wait is not reported, so a test has to check
        // Preloaded() or failures itself. failures is not cleared here: after a failure, a second
        // RunCase finds its condition met from the start.
        engine::testing::PumpUntil(runtime, [&] { return Preloaded() || !failures.empty(); }, seconds);
        // The preload itself finishes a frame or two later.
        for (int i = 0; i < 5; ++i)
            runtime.Frame();
    }

    bool Preloaded() const { return ResourcesManager::PreLoadPanel == "CasePanel"; }
    bool ScriptsStarted() const
    {
        // The environment may not exist yet, hence the check first. Comparing with true in Lua
        // turns an unset started into false, so the result is a boolean even before Main:Start has
        // run.
        return LuaLoader::get_LuaEnv() && LuaLoader::get_LuaEnv()->DoString<bool>("return started == true");
    }
    bool Logged(std::string_view prefix) const
    {
        // Matches only the beginning of a line; text further in is not found. An empty prefix
        // matches as soon as anything was logged.
        return std::ranges::any_of(log, [&](const LogLine& line) { return line.text.starts_with(prefix); });
    }

    // Declared before runtime, whose directories lie inside it. Members are destroyed in reverse
    // order, so the folder goes only after the runtime has ended.
    TempFolder temp;
    // builtinDir is the same folder as Builtin(), so publishing there is what ships the packages
    // with the program.
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = temp.path / "data",
                             .builtinDir = temp.path / "builtin"}};
    // These pointers stay null until BuildScene sets them, and they own nothing.
    StartParam* startParam = nullptr;
    Init* init = nullptr;
    engine::Text* tips = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* loadingBar = nullptr;
    std::vector<std::string> failures;
    std::vector<LogLine> log;
    // Comes after log because it writes to it: it is created later and destroyed earlier, so no
    // line arrives while the vector does not exist. Lines logged while runtime is constructed are
    // not recorded.
    engine::ScopedLogListener logListener{[this](engine::LogLevel level, std::string_view text) {
        log.push_back({level, std::string(text)});
    }};
};

} // namespace qel::testing
