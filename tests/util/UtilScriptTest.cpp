// The utilities as scripts see them in a real Lua environment: native.Util on real files, and a
// script's patch of a Util method answering native callers until it is taken back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include <unistd.h>

#include <gtest/gtest.h>

#include "lua/LuaEnv.h"
#include "util/Util.h"
#include "util/UtilExports.h"

namespace fs = std::filesystem;

namespace qel {
namespace {

struct UtilScript : testing::Test {
    fs::path dir = fs::temp_directory_path() / ("qel-utilscript-" + std::to_string(::getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
    // Before the environment, which exports the lists when it is created.
    bool listed = (ListUtilClasses(), true);
    lua::LuaEnv env;

    UtilScript() { fs::remove_all(dir); }
    ~UtilScript() override { fs::remove_all(dir); }
};

TEST_F(UtilScript, ScriptsWriteAndReadFilesAndMeasureDistances)
{
    const std::string file = (dir / "notes" / "step.txt").string();
    env.Globals().Set("path", file);
    const auto [text, missing, distance] = env.DoString<std::tuple<std::string, bool, float>>(R"(
        native.Util.WriteFileString(path, '  步骤一 done\n')
        return native.Util.ReadFileString(path), native.Util.ReadFileString(path .. '.none') == nil,
               native.Util.Distance(native.Vector3(1, 2, 3), native.Vector3(4, 6, 3)))");
    EXPECT_EQ(text, "步骤一 done");
    EXPECT_TRUE(missing);
    EXPECT_FLOAT_EQ(distance, 5);
    std::ifstream written(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "\xEF\xBB\xBF  步骤一 done\n");
}

TEST_F(UtilScript, PatchedMethodRunsTheScriptsBodyForNativeCallers)
{
    env.DoString("native.hotfix(native.Util, 'ReadFileString', function(path) return 'patched ' .. path end)");
    EXPECT_EQ(Util::ReadFileString("missing.txt"), "patched missing.txt");
    EXPECT_EQ(env.DoString<std::string>("return native.Util.ReadFileString('x')"), "patched x");
    env.DoString("native.hotfix(native.Util, 'ReadFileString', nil)");
    EXPECT_EQ(Util::ReadFileString("missing.txt"), std::nullopt);
}

} // namespace
} // namespace qel
