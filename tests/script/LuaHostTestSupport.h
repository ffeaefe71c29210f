// Content scripts written into a fresh folder per test and served to the script host from there,
// as the content package serves them in the player; the host starts and ends each test without
// an environment, since its state is process-wide.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "engine/Runtime.h"
#include "script/LuaLoader.h"
#include "session/SessionState.h"

namespace qel::test {

// Reads module names as files of folder; a name with no file there yields nothing.
inline LuaLoader::ScriptSource FolderSource(std::filesystem::path folder)
{
    return [folder = std::move(folder)](const std::string& name) -> std::optional<std::string> {
        std::ifstream file(folder / name, std::ios::binary);
        if (!file)
            return std::nullopt;
        return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    };
}

// A Main that notes every call in the global sequence `journal`, after the chunk's own entry.
inline const std::string JournalingMain = R"(
journal = { 'chunk' }
Main = {}
function Main:Init(args) journal[#journal + 1] = 'Init'; self.args = args; self.initSelf = (self == Main) end
function Main:SetModule(value) journal[#journal + 1] = 'SetModule(' .. value .. ')' end
function Main:Start() journal[#journal + 1] = 'Start' end
function Main:Restart() journal[#journal + 1] = 'Restart' end
function Main:StartHotRenewal(callback) journal[#journal + 1] = 'StartHotRenewal'; callback() end
)";

class LuaHostFixture : public ::testing::Test {
protected:
    LuaHostFixture()
    {
        SessionState::Reset();
        std::filesystem::create_directories(folder);
        LuaLoader::SetScriptSource(FolderSource(folder));
    }
    ~LuaHostFixture() override
    {
        SessionState::Reset();
        std::filesystem::remove_all(folder);
    }

    void WriteScript(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // The journal of the current environment's Main.
    static std::string Journal()
    {
        auto entries = LuaLoader::get_LuaEnv()->DoString<std::vector<std::string>>("return journal");
        std::string joined;
        for (const auto& entry : entries)
            joined += (joined.empty() ? "" : " ") + entry;
        return joined;
    }

    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qel-luahost-" + UniqueName());
};

} // namespace qel::test
