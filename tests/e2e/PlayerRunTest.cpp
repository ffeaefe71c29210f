// Runs the real qel-player executable and checks what a host sees: the exit status, standard
// output, and the log file in the data folder.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the player with the arguments (already shell-quoted) and standard error sent to a file.
RunResult RunPlayer(const std::string& args, const fs::path& errFile)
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

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayerRun : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("qel-e2e-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(PlayerRun, BuiltinDefaultRunsItsFramesAndLogsToTheDataFolder)
{
    auto result = RunPlayer("--fixed-step --frames 30 --data-dir " + (dir / "data").string(), dir / "err.txt");
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(result.out, ""); // standard output is the host's channel
    std::string log = ReadFile(dir / "data" / "output_log.txt");
    EXPECT_NE(log.find("Scene 'ReceiveMessage' loaded"), std::string::npos) << log;
}

TEST_F(PlayerRun, RefusesWhatThisBuildCannotDoYet)
{
    auto result = RunPlayer("--message - --data-dir " + (dir / "data").string() + " </dev/null", dir / "err.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(ReadFile(dir / "err.txt").find("--message"), std::string::npos);
}

TEST_F(PlayerRun, BadOptionsAreUsageErrors)
{
    for (const char* args : {"--frames zero", "--screen 100", "--screen 0x100", "--input /no/such/file"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunPlayer(args, dir / "err.txt").status, 2);
    }
}

TEST_F(PlayerRun, InputScriptThatDoesNotReadStopsTheRunNamingItsLine)
{
    std::ofstream(dir / "input.jsonl") << "{\"frame\": 1, \"action\": \"move\", \"x\": 10, \"y\": 10}\n{not json\n";
    auto result = RunPlayer("--fixed-step --frames 5 --screen 2340x1080 --input " + (dir / "input.jsonl").string() +
                                " --data-dir " + (dir / "data").string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 1);
    std::string err = ReadFile(dir / "err.txt");
    EXPECT_NE(err.find("input.jsonl"), std::string::npos) << err;
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
}

TEST_F(PlayerRun, MissingBuiltinSceneFailsWithTheSceneNamed)
{
    fs::create_directories(dir / "empty-builtin");
    auto result = RunPlayer("--fixed-step --frames 1 --builtin-dir " + (dir / "empty-builtin").string() +
                                " --data-dir " + (dir / "data").string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(ReadFile(dir / "err.txt").find("ReceiveMessage"), std::string::npos);
}

} // namespace
