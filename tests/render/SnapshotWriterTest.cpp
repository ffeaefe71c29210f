// Snapshot files of a run: after the frames asked for, with the same bytes for the same picture,
// and once more at the end of a failed run (a non-zero status or an error logged).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "render/SnapshotWriter.h"

namespace qel::render {
namespace {

namespace fs = std::filesystem;
using namespace qel::engine;

// A file that is missing or cannot be opened reads as an empty string, so a comparison of two
// results means something only once one of them is known not to be empty.
std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The members are set up before the constructor's body, so the runtime is there when the canvas
// and its label are created; the destructor's body runs while it still is.
class Snapshots : public ::testing::Test {
protected:
    Snapshots()
    {
        Screen::SetSize(64, 32);
        fs::remove_all(dir_);
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        auto& label = GameObject::Create("Label");
        label.AddComponent<RectTransform>().SetParent(&canvas.get_transform(), false);
        label.AddComponent<Text>().text = "标题";
    }
    ~Snapshots() override
    {
        // The screen size is static state: without this reset a later test in the process would
        // start at 64 x 32.
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        fs::remove_all(dir_);
    }

    Runtime runtime_{{.clock = ClockMode::FixedStep}};
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the folder, so it is emptied both before and after each.
    fs::path dir_ = fs::temp_directory_path() / ("qel-snapshots-" + std::to_string(::getpid()));
};

TEST_F(Snapshots, TheFramesAskedForAreWrittenAndTheSamePictureHasTheSameBytes)
{
    {
        // Frame 5 is asked for but only two frames run, so no file of that name may appear.
        SnapshotWriter writer(runtime_, {dir_ / "shots", {1, 2, 5}, false});
        runtime_.Frame();
        runtime_.Frame();
        writer.Finish(0);
    }
    const std::string first = Bytes(dir_ / "shots/frame-1.png");
    ASSERT_GT(first.size(), 8u);
    EXPECT_EQ(first.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(first, Bytes(dir_ / "shots/frame-2.png"));
    EXPECT_FALSE(fs::exists(dir_ / "shots/frame-5.png"));
    EXPECT_FALSE(fs::exists(dir_ / "shots/failed-frame-2.png"));
    // 64 x 32 in the header.
    EXPECT_EQ(first.substr(16, 8), std::string("\0\0\0\x40\0\0\0\x20", 8));
}

TEST_F(Snapshots, AFailedRunLeavesAPictureOfItsLastFrame)
{
    const struct {
        int status;
        bool errorLogged;
        bool written;
    } cases[] = {{0, false, false}, {1, false, true}, {3, false, true}, {0, true, true}};
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        {
            // No frames are asked for, so only a failure picture can appear. The runtime runs on
            // from case to case while the expected name stays failed-frame-1: the number counts
            // the writer's own frames.
            SnapshotWriter writer(runtime_, {dir_, {}, true});
            runtime_.Frame();
            if (c.errorLogged)
                Log::Error("a script failed");
            writer.Finish(c.status);
        }
        EXPECT_EQ(fs::exists(dir_ / "failed-frame-1.png"), c.written) << c.status << " " << c.errorLogged;
    }
}

TEST_F(Snapshots, AFolderThatCannotBeMadeIsNamed)
{
    fs::create_directories(dir_);
    // A regular file in the middle of the path makes the folder impossible to create, whatever
    // rights the test runs with.
    std::ofstream(dir_ / "file") << "x";
    try {
        SnapshotWriter writer(runtime_, {dir_ / "file" / "shots", {1}, false});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir_ / "file" / "shots").string()), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace qel::render
