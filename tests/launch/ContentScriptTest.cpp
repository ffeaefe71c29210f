// The content's scripts run from a content package through the asset facade, as in the player.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "content/AssetProxy.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "lua/LuaEnv.h"
#include "lua/LuaTable.h"
#include "script/LuaLoader.h"
#include "session/SessionState.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct ContentScriptTest : testing::Test {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    fs::path dir = fs::temp_directory_path() / ("qel-content-script-" + std::to_string(::getpid()));
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};

    ContentScriptTest()
    {
        fs::remove_all(dir);
        // The package list names a directory, and the two scripts below are written into it, so
        // its spelling must be the same in all three places.
        Write(dir / "source" / "packages.json",
              R"({"packages": [{"name": "Common", "bundles": [{"name": "scripts.bundle", "paths": ["Assets/ART/LuaSrcipt"]}]}]})");
        Write(dir / "source" / "Assets/ART/LuaSrcipt/Main.lua", R"(
            local steps = require('Steps.lua')
            Main = {}
            function Main:Init(args) self.first = steps.first end
            function Main:SetModule(value) self.module = value end
            function Main:Start() end
            function Main:Restart() end
            function Main:StartHotRenewal(callback) callback() end
        )");
        Write(dir / "source" / "Assets/ART/LuaSrcipt/Steps.lua", "return { first = 'wash hands' }");
        SessionState::Reset();
    }
    // Runs while the runtime member still exists, as members are destroyed after this body.
    ~ContentScriptTest() override
    {
        SessionState::Reset();
        fs::remove_all(dir);
    }
};

TEST_F(ContentScriptTest, MainAndTheModulesItRequiresComeFromTheMainPackage)
{
    AssetProxy::Configure({.cacheRoot = dir / "cache", .builtinRoot = dir / "builtin", .contentSource = dir / "source"});
    auto started = AssetProxy::StartAssetEngine(PlayMode::EditorSimulate, "", "", "");
    // The start advances as frames run. The limit of 600 turns a start that never completes into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 600 && !started.IsCompleted(); ++i)
        runtime.Frame();
    ASSERT_TRUE(started.IsCompleted());
    ASSERT_TRUE(started.Result());

    // The source and the module number must be in place before StartLuaEnv, which loads Main
    // through the one and hands the other to SetModule.
    LuaLoader::SetScriptSource(&AssetProxy::GetLuaScript);
    LuaLoader::GameModule = 2;
    LuaLoader::StartLuaEnv();
    auto main = LuaLoader::get_LuaEnv()->Globals().Get<lua::LuaTable>("Main");
    // The field is set in Init alone, from the table Steps.lua returns, so this value shows that
    // both the nested require and Init worked.
    EXPECT_EQ(main.Get<std::string>("first"), "wash hands");
    EXPECT_EQ(main.Get<int>("module"), 2);
    EXPECT_EQ(AssetProxy::GetLuaScript("Absent.lua"), std::nullopt);
}

} // namespace
