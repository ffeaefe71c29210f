// Shared pieces of the content tests: a runtime with a start-up component that hosts the patch
// routines, the facade configured over temporary folders, and a content source with two packages.
#pragma once

#include <gtest/gtest.h>

#include "../assets/AssetTestSupport.h"
#include "assets/PackageWriter.h"
#include "content/AssetProxy.h"
#include "content/ContentScrambler.h"
#include "content/ResourcesManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "session/SessionState.h"

namespace qel::testing {

using namespace assets::testing;
using engine::testing::PumpResult;
using engine::testing::PumpUntil;

// Has no behaviour of its own; the hooks need a live component as routineHost, and this is one.
class StartupHost final : public engine::Component {
    QEL_CLASS(StartupHost, (engine::Component), (), (), ())
};

// Owns its text, because the listener is handed a string_view.
struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// Sets up the folders, the runtime and the sources, but publishes and starts nothing. A test calls
// Publish and Configure and then starts the engine, or calls StartEditorSimulation, which needs no
// published package.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session state lives outside the fixture, so it is cleared here against what ran
        // before and again in TearDown for what runs after.
        SessionState::Reset();
        host = &engine::GameObject::Create("Init").AddComponent<StartupHost>();
        // A static value, so it is set again for each test and does not carry over from an earlier
        // one.
        PatchUpdater::TotalUpdatedPackageNum = 2;
        WriteSource();
    }
    void TearDown() override { SessionState::Reset(); }

    fs::path Source() const { return temp.path / "source"; }
    // The same folder as builtinDir of the runtime below. The two are written out separately, so
    // change them together.
    fs::path Builtin() const { return temp.path / "builtin"; }
    fs::path Cache() const { return temp.path / "cache"; }
    fs::path Published() const { return temp.path / "server"; }

    // Apart from Source(), so packing Source() yields Common alone.
    fs::path CaseSource() const { return temp.path / "case-source"; }

    // Common: text files at every prefix of the path "T/x.txt", a template, a scene and two
    // scrambled bundles; Case (a source of its own): the same path under its own prefixes.
    void WriteSource()
    {
        // main.bundle has no scramble entry, and the other two show one mode each. The tag mixes a
        // file and a folder, which lets a test see the folder expanded.
        WriteText(Source() / "packages.json", R"({"packages": [{"name": "Common", "bundles": [
                {"name": "main.bundle", "paths": ["Assets/T", "Assets/ResN/T", "T", "Assets/ART", "Assets/Panel.prefab",
                                                   "Assets/ResN/Scenes"]},
                {"name": "offset.bundle", "paths": ["Assets/ResN/Offset"], "scramble": "offset"},
                {"name": "stream.bundle", "paths": ["Assets/ResN/Stream"], "scramble": "stream"}],
             "tags": {"UI": ["Assets/Panel.prefab", "Assets/ResN/Scenes"]}}]})");
        // The text is the package name, a colon and the prefix, so the empty prefix gives just
        // "Common:".
        for (const char* prefix : {"Assets/", "Assets/ResN/", "", "Assets/ART/LuaSrcipt/"})
            WriteText(Source() / (std::string(prefix) + "T/x.txt"), std::string("Common:") + prefix);
        WriteText(Source() / "T/x.txt#part", "Common:part");
        WriteText(Source() / "Assets/Panel.prefab", R"({"name": "Panel", "children": [{"name": "Title"}]})");
        WriteText(Source() / "Assets/ResN/Scenes/Ward.scene", R"({"objects": [{"name": "Bed"}]})");
        WriteText(Source() / "Assets/ResN/Offset/a.txt", "behind the filler");
        WriteText(Source() / "Assets/ResN/Stream/b.txt", std::string(5000, 'q') + "end of stream");
        WriteText(CaseSource() / "packages.json", R"({"packages": [{"name": "Case",
            "bundles": [{"name": "case.bundle", "paths": ["Assets/T", "Assets/ResN/T", "T"]}]}]})");
        // Case has no file under the Lua prefix, so a script text can come from Common only.
        for (const char* prefix : {"Assets/", "Assets/ResN/", ""})
            WriteText(CaseSource() / (std::string(prefix) + "T/x.txt"), std::string("Case:") + prefix);
    }

    // Writes a package's version file, manifest and bundles into folder.
    assets::Manifest Publish(const std::string& package, const std::string& version, const fs::path& folder)
    {
        // Any name other than "Case" is looked up in Source(), so a new package needs an entry
        // there or a branch here.
        const fs::path source = package == "Case" ? CaseSource() : Source();
        return assets::WritePackage(assets::ReadPackagePlan(source, package), version, folder,
                                    ContentScrambler(ScrambleSettings{}));
    }

    void Configure()
    {
        // The hooks capture this, so they are usable only while the fixture lives. They record
        // progress and tips for the tests to inspect.
        ContentHooks hooks;
        hooks.routineHost = host;
        hooks.showProgress = [this](float value, bool main) { progress.emplace_back(value, main); };
        // Calls through the member at the time of the event, so a test may replace showLoadingBar
        // after Configure.
        hooks.showLoadingBar = [this] { showLoadingBar(); };
        hooks.showTips = [this](const std::string& text, float seconds) { tips.emplace_back(text, seconds); };
        AssetProxy::Configure({Cache(), Builtin(), Source(), ScrambleSettings{}, BuildPlatform::Desktop, hooks, nullptr});
    }

    // The facade over Source() in editor simulation, with the resource manager's index hooks,
    // started.
    void StartEditorSimulation()
    {
        ContentHooks hooks;
        hooks.routineHost = host;
        // Has to come before Configure, which takes the hooks as they are at that point.
        ResourcesManager::WireHooks(hooks);
        AssetProxy::Configure({Cache(), Builtin(), Source(), ScrambleSettings{}, BuildPlatform::Desktop, hooks, nullptr});
        auto start = AssetProxy::StartAssetEngine(PlayMode::EditorSimulate, "", "", "");
        ASSERT_TRUE(PumpResult(runtime, start));
    }

    // Compares whole messages, so a part of a logged text does not match.
    bool Logged(const std::string& text) const
    {
        return std::ranges::any_of(log, [&](const LogLine& line) { return line.text == text; });
    }

    // Declared first and so destroyed last: the runtime below is built from its path and ends
    // before the folder object does.
    TempFolder temp;
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = temp.path / "data", .builtinDir = temp.path / "builtin"}};
    StartupHost* host = nullptr;
    std::vector<std::pair<float, bool>> progress;
    int loadingBarShown = 0;
    std::function<void()> showLoadingBar = [this] { ++loadingBarShown; };
    std::vector<std::pair<std::string, float>> tips;
    std::vector<LogLine> log;
    // Declared after log, so it is destroyed first and cannot append to a vector that is already
    // gone.
    engine::ScopedLogListener logListener{[this](engine::LogLevel level, std::string_view text) {
        log.push_back({level, std::string(text)});
    }};
};

} // namespace qel::testing
