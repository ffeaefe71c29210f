// The file, folder and log-copy helpers on real files in a scratch folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "ui/LayerManager.h"
#include "util/MultiKeyDictionary.h"
#include "util/RenderTextureUtil.h"
#include "util/Util.h"

namespace fs = std::filesystem;
using namespace qel;
using namespace qel::engine;

namespace {

// Creates the parent folders first, because an ofstream opens no file in a folder that does not
// exist. Binary mode keeps the bytes as given.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the helpers under test see its full text.
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison and not as an exception.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Member order matters here: dir is built before rt, which takes its data folder from it, and
// errors before listen, whose callback appends to it. Members are destroyed in reverse, so the
// listener goes before the vector it fills.
struct UtilTest : testing::Test {
    // The process id and the test's name keep runs side by side, and the tests of one run, out of
    // each other's files.
    fs::path dir = fs::temp_directory_path() / ("qel-util-" + std::to_string(::getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
    Runtime rt{{.clock = ClockMode::FixedStep, .dataDir = dir / "data"}};
    std::vector<std::string> errors;
    ScopedLogListener listen{[this](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    }};

    UtilTest() { fs::remove_all(dir); }
    ~UtilTest() override { fs::remove_all(dir); }
};

TEST_F(UtilTest, CopyLogFileTakesTheFirstFreeIndexAndStoresTheNext)
{
    Write(dir / "data" / "output_log.txt", "the log");
    // The search starts at the stored index: 3 and 4 are taken, so the copy becomes output_log_5
    // and 6 is stored for the next call.
    rt.Settings().SetInt("output_log_index", 3);
    Write(dir / "copies" / "output_log_3", "older");
    Write(dir / "copies" / "output_log_4", "older");
    Util::CopyLogFile((dir / "copies").string());
    EXPECT_EQ(Read(dir / "copies" / "output_log_5"), "the log");
    EXPECT_EQ(Read(dir / "copies" / "output_log_3"), "older");
    EXPECT_EQ(rt.Settings().GetInt("output_log_index"), 6);
    // A second store opened on the file shows that the index reached the disk and not just the
    // runtime's memory.
    EXPECT_EQ(SettingsStore(dir / "data" / "settings.json").GetInt("output_log_index"), 6);
}

TEST_F(UtilTest, CopyLogFileGivesUpOnAFailureThatIsNotAnExistingCopy)
{
    Write(dir / "data" / "output_log.txt", "the log");
    // A plain file stands at the folder's path, so no copy can be created below it, whatever its
    // index.
    Write(dir / "not-a-folder", "a file where the folder should be");
    Util::CopyLogFile((dir / "not-a-folder").string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gave up after 1000"), std::string::npos) << errors[0];
    // The fallback of -1 comes back because a failed copy leaves the index unset.
    EXPECT_EQ(rt.Settings().GetInt("output_log_index", -1), -1);
}

TEST_F(UtilTest, CopyAndDeleteDirectoryCountFoldersAndFiles)
{
    Write(dir / "src" / "a.txt", "a");
    Write(dir / "src" / "b.txt", "b");
    fs::create_directories(dir / "src" / "empty");
    // The count takes in the top folder: src and empty, plus a.txt and b.txt, make 4.
    EXPECT_EQ(Util::CopyDirectory((dir / "src").string(), (dir / "dst").string()), 4);
    EXPECT_EQ(Read(dir / "dst" / "b.txt"), "b");
    EXPECT_TRUE(fs::is_directory(dir / "dst" / "empty"));
    EXPECT_EQ(Util::CopyDirectory((dir / "missing").string(), (dir / "x").string()), 0);

    // A link to a folder outside is removed as a link; the folder it names survives.
    Write(dir / "outside" / "keep.txt", "keep");
    fs::create_directory_symlink(dir / "outside", dir / "dst" / "link");
    EXPECT_EQ(Util::DeleteDirectory((dir / "dst").string()), 5); // 3 files (link included) + 2 folders
    EXPECT_FALSE(fs::exists(dir / "dst"));
    EXPECT_EQ(Read(dir / "outside" / "keep.txt"), "keep");
    // The folder is already gone, and deleting it again counts 0 without raising an error.
    EXPECT_EQ(Util::DeleteDirectory((dir / "dst").string()), 0);
}

TEST_F(UtilTest, CopyFileReportsAMissingSourceAndATargetWithoutFolder)
{
    EXPECT_FALSE(Util::CopyFile((dir / "nope").string(), (dir / "to" / "x").string()));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "source not exit! source:" + (dir / "nope").string());
    Write(dir / "from.txt", "x");
    // A target with no folder part is refused, while the next call has its missing folder "deep"
    // made for it.
    EXPECT_FALSE(Util::CopyFile((dir / "from.txt").string(), "plain-name"));
    EXPECT_TRUE(Util::CopyFile((dir / "from.txt").string(), (dir / "deep" / "to.txt").string()));
    EXPECT_EQ(Read(dir / "deep" / "to.txt"), "x");
}

TEST_F(UtilTest, WrittenTextReadsBackTrimmedAndStartsWithAByteOrderMark)
{
    const std::string file = (dir / "notes" / "n.txt").string();
    Util::WriteFileString(file, "  \n步骤一 done\t\n");
    EXPECT_EQ(Read(file).substr(0, 3), "\xEF\xBB\xBF");
    // Reading back drops the byte order mark as well as the blanks, tab and newlines at both ends;
    // the space inside the text stays.
    EXPECT_EQ(Util::ReadFileString(file), "步骤一 done");
    // A missing file gives nullopt, which callers can tell from a file that is empty.
    EXPECT_EQ(Util::ReadFileString((dir / "none.txt").string()), std::nullopt);
    EXPECT_EQ(Util::MakePath("plain", false), "plain");
    EXPECT_FALSE(fs::exists("plain"));
}

TEST_F(UtilTest, ScreenPointHasNoDepthAndTheSharedTextureIsMadeOnce)
{
    // This has to run before the tagged camera below exists, since the error comes from there
    // being none.
    EXPECT_THROW(Util::WorldToScreenPoint({0, 0, 5}), std::runtime_error);
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<Camera>();
    Vector3 screen = Util::WorldToScreenPoint({0, 0, 5});
    // The point lies 5 units along z, yet the result carries 0; WorldToScreenPos is the call that
    // keeps the depth.
    EXPECT_EQ(screen.z, 0);
    EXPECT_EQ(RenderTextureUtil::RT(), RenderTextureUtil::RT());
    EXPECT_EQ(RenderTextureUtil::RT()->get_width(), 1920);
    EXPECT_EQ(RenderTextureUtil::RT()->get_height(), 1080);
}

// The text of the error f raises.
template <class F>
std::string ErrorOf(F f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Returned when f raises nothing, so a test that expects a message fails with readable text.
    return "no error";
}

TEST_F(UtilTest, ScreenPosGoesThroughTheLayerManagersUICameraWithDepth)
{
    EXPECT_EQ(ErrorOf([] { Util::WorldToScreenPos(1, 2, 10); }), "WorldToScreenPos needs a LayerManager in the scene");
    auto& mainObject = GameObject::Create("Main Camera");
    mainObject.tag = "MainCamera";
    mainObject.AddComponent<Camera>();
    auto& uiObject = GameObject::Create("UI Camera");
    // The offset sets the two cameras apart: x = 3 shifts the screen point sideways, and z = -4
    // puts a point at z = 10 at a depth of 10 - (-4) = 14.
    uiObject.get_transform().set_position({3, 0, -4});
    Camera& uiCamera = uiObject.AddComponent<Camera>();
    LayerManager& layers = GameObject::Create("Layers").AddComponent<LayerManager>();
    layers.UICamera = nullptr;
    EXPECT_EQ(ErrorOf([] { Util::WorldToScreenPos(1, 2, 10); }),
              "WorldToScreenPos needs a UICamera on the LayerManager on 'Layers'");

    layers.UICamera = &uiCamera;
    const Vector3 screen = Util::WorldToScreenPos(1, 2, 10);
    EXPECT_EQ(screen, uiCamera.WorldToScreenPoint({1, 2, 10}));
    EXPECT_FLOAT_EQ(screen.z, 14);
    EXPECT_NE(screen.x, Util::WorldToScreenPoint({1, 2, 10}).x);
}

TEST(MultiKeyDictionary, IndexingCreatesTheInnerMap)
{
    MultiKeyDictionary<std::string, int, std::string> map;
    EXPECT_FALSE(map.ContainsKey("a", 1));
    map["a"][1] = "one";
    EXPECT_TRUE(map.ContainsKey("a", 1));
    EXPECT_FALSE(map.ContainsKey("a", 2));
    // Reading "b" is enough to create its empty inner map, so Count, which counts outer keys,
    // gives 2.
    EXPECT_TRUE(map["b"].empty());
    EXPECT_EQ(map.Count(), 2u);
}

} // namespace
