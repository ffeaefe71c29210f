// What the end-to-end tests share to run the real qel-player executable and look at what a host
// sees: the run itself (exit status and standard output, standard error to a file), files read
// whole, a fresh folder per test, launch messages for case MT0001, and a built-in folder without
// packages for host runs that download everything.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace qel::e2e {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the player with the arguments (already shell-quoted) and standard error sent to a file.
inline RunResult RunPlayer(const std::string& args, const std::filesystem::path& errFile)
{
    std::string command = std::string(QEL_PLAYER) + " " + args + " 2>" + errFile.string();
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        result.out.append(buffer.data(), n);
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file the run leaves in the data folder, read whole.
inline std::vector<std::pair<std::filesystem::path, std::string>> DataFiles(const std::filesystem::path& data)
{
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        if (entry.is_regular_file())
            files.emplace_back(entry.path(), ReadFile(entry.path()));
    return files;
}

// A built-in folder without packages, so that host mode downloads every bundle.
inline std::filesystem::path BareBuiltin(const std::filesystem::path& dir)
{
    const std::filesystem::path bare = dir / "builtin";
    std::filesystem::copy(std::filesystem::path(QEL_PLAYER).parent_path() / "builtin", bare,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(bare / "Packages");
    return bare;
}

// The session-end record of a development start that ended normally.
constexpr const char* NormalEndLine = "{\"type\":1,\"id\":\"\",\"data\":null}\n";

// What a run on a launch message has besides the platform: the content folder the message names,
// the settings written into the fresh data folder (none when null), further options.
struct LaunchRun {
    std::string contentUrl = "http://127.0.0.1:1/content/MT0001";
    nlohmann::json settings;
    std::string more;
};

class PlayerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("qel-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A run on a launch message for case MT0001, record 31, module 1, type 2, with a fresh data
    // folder; standard error goes to err.txt.
    RunResult RunWithLaunchMessage(const std::string& apiUrl, const std::string& key, const std::string& token,
                                   const std::string& institution, const std::filesystem::path& data,
                                   const LaunchRun& run = LaunchRun())
    {
        std::ofstream(dir / "message.json")
            << nlohmann::json{{"code", "MT0001"}, {"apiUrl", apiUrl}, {"key", key}, {"token", token}, {"id", "31"},
                              {"module", 1}, {"type", 2}, {"animationModelUrl", run.contentUrl},
                              {"institutionNo", institution}}
                   .dump();
        std::filesystem::remove_all(data);
        if (!run.settings.is_null()) {
            std::filesystem::create_directories(data);
            std::ofstream(data / "settings.json") << run.settings.dump();
        }
        return RunPlayer("--fixed-step --message " + (dir / "message.json").string() + " --data-dir " + data.string() +
                             (run.more.empty() ? "" : " " + run.more),
                         dir / "err.txt");
    }

    std::filesystem::path dir;
};

} // namespace qel::e2e
