// Runs the real qel-player on the sample case with snapshots: two deterministic runs give the
// same PNG bytes for the same frame, and the command line refuses snapshot options that say
// nothing about when to take one.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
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
    // The sample shows its loading text and first panel after frame 1; by frame 3 the loading text is gone.
    for (const char* run : {"a", "b"})
        ASSERT_EQ(Run(run, "--snapshot " + (dir_ / run / "shots").string() + " --snapshot-at 1,3"), 0);
    const std::string a = Bytes(dir_ / "a/shots/frame-1.png");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Bytes(dir_ / "b/shots/frame-1.png"));
    EXPECT_EQ(Bytes(dir_ / "a/shots/frame-3.png"), Bytes(dir_ / "b/shots/frame-3.png"));
    EXPECT_NE(a, Bytes(dir_ / "a/shots/frame-3.png")) << "the first panel, not the empty screen after the end";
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
