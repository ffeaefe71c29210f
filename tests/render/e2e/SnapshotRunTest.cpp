// Runs the real qel-player on the sample case with snapshots: two deterministic runs give the
// same PNG bytes for the same frame, the start-up tip keeps clear of the case's screen, and the
// command line refuses snapshot options that say nothing about when to take one.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SnapshotRun : public ::testing::Test {
protected:
    ~SnapshotRun() override { fs::remove_all(dir_); }

    // The player's exit status.
    int Run(const std::string& name, const std::string& args)
    {
        const fs::path data = dir_ / name / "data";
        fs::create_directories(data);
        const std::string command = std::string(QEL_PLAYER) + " --fixed-step --seed 7 --data-dir " + data.string() +
                                    " " + args + " >/dev/null 2>" + (dir_ / name / "stderr.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_ = fs::temp_directory_path() / ("qel-snapshot-run-" + std::to_string(::getpid()));
};

TEST_F(SnapshotRun, TwoRunsOfTheSampleGiveTheSamePicture)
{
    // The sample shows its loading text and first panel after frame 1; frame 3 shows the panel.
    for (const char* run : {"a", "b"})
        ASSERT_EQ(Run(run, "--snapshot " + (dir_ / run / "shots").string() + " --snapshot-at 1,3"), 0);
    const std::string a = Bytes(dir_ / "a/shots/frame-1.png");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Bytes(dir_ / "b/shots/frame-1.png"));
    EXPECT_EQ(Bytes(dir_ / "a/shots/frame-3.png"), Bytes(dir_ / "b/shots/frame-3.png"));
    EXPECT_NE(a, Bytes(dir_ / "a/shots/frame-3.png")) << "the first panel, not the empty screen after the end";
}

// The tip of the update check shows for a second of game time while the case's first panel is
// already up: it sits on one line at the foot of the screen, not over the middle where panels
// put their content.
TEST_F(SnapshotRun, TheStartUpTipStaysOnOneLineAtTheFootOfTheScreen)
{
    const fs::path script = dir_ / "tip.jsonl";
    fs::create_directories(dir_);
    const std::string tip = R"("path": "Init/LoadingCanvas/Tips", "component": "Text", "field": "text")";
    std::ofstream(script) << R"({"frame": 20, "assert": "field", )" << tip << R"(, "equals": "更新检测中..."})" << "\n"
                          << R"({"frame": 65, "assert": "field", )" << tip << R"(, "equals": ""})" << "\n";
    ASSERT_EQ(Run("tip", "--input " + script.string() + " --report " + (dir_ / "tip/report.json").string() +
                             " --dump-tree 20"),
              0)
        << Bytes(dir_ / "tip/report.json");
    const auto tree = nlohmann::json::parse(Bytes(dir_ / "tip/data/tree-20.json"));
    nlohmann::json tips;
    const std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& object) {
        if (object["path"] == "Init/LoadingCanvas/Tips")
            tips = object;
        for (const auto& child : object.value("children", nlohmann::json::array()))
            find(child);
    };
    for (const auto& scene : tree["scenes"])
        for (const auto& root : scene["roots"])
            find(root);
    ASSERT_TRUE(tips.is_object()) << "no tip in the tree of frame 20";
    EXPECT_EQ(tips["text"], "更新检测中...");
    const auto& screen = tips["rect"]["screen"]; // x, y from the lower left, width, height
    EXPECT_LE(screen[1].get<double>() + screen[3].get<double>(), 1080 / 8.0) << screen;
    // Wide enough for the tip at its size on one line (12 characters of 28 pixels at most).
    EXPECT_GE(screen[2].get<double>(), 12 * 28.0) << screen;
    EXPECT_GE(screen[3].get<double>(), 28.0) << screen;
}

TEST_F(SnapshotRun, ARunThatLogsAnErrorLeavesAFailurePicture)
{
    // The sample's start-up logs some of its steps at error level.
    ASSERT_EQ(Run("fail", "--snapshot " + (dir_ / "fail/shots").string() + " --snapshot-on-fail"), 0);
    // One picture, of the run's last frame.
    std::vector<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(dir_ / "fail/shots"))
        pictures.push_back(entry.path().filename().string());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].starts_with("failed-frame-") && pictures[0].ends_with(".png")) << pictures[0];
}

TEST_F(SnapshotRun, SnapshotOptionsWithoutWhenOrWhereAreRefused)
{
    EXPECT_EQ(Run("alone", "--frames 1 --snapshot " + (dir_ / "shots").string()), 2);
    EXPECT_EQ(Run("nodir", "--frames 1 --snapshot-at 1"), 2);
    EXPECT_EQ(Run("zero", "--frames 1 --snapshot " + (dir_ / "shots").string() + " --snapshot-at 0,3"), 2);
    EXPECT_FALSE(fs::exists(dir_ / "shots"));
}

} // namespace
