// The list itself: a static changed from its start is reported by its entry until the reset, which
// brings it back to the value its declaration gives.
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "content/BundleCounter.h"
#include "content/PatchUpdater.h"
#include "engine/media/LightmapSettings.h"
#include "launch/Init.h"
#include "launch/SessionEnd.h"
#include "net/PackStream.h"
#include "records/CommandLineHttpController.h"
#include "script/LuaLoader.h"
#include "session/SessionState.h"

namespace qel {
namespace {

using namespace std::chrono_literals;

// Changes static values listed by SessionState one at a time and checks that Leftovers names the
// changed entry until Reset restores it. Resetting before and after each test keeps values set
// elsewhere out of the exact comparisons and leaves no changes for later tests.
class SessionStateTest : public ::testing::Test {
protected:
    void SetUp() override { SessionState::Reset(); }
    void TearDown() override { SessionState::Reset(); }
};

TEST_F(SessionStateTest, AChangedStaticIsReportedUntilTheResetBringsBackItsDeclaredValue)
{
    // Each name has to match its entry's name exactly, and each change has to set a value other
    // than the declared one, or Leftovers would have nothing to report.
    const struct {
        std::string_view name;
        std::function<void()> change;
    } cases[] = {
        {"PatchUpdater::DefaultPackageName", [] { PatchUpdater::DefaultPackageName = "Other"; }},
        {"LuaLoader::GameModule", [] { LuaLoader::GameModule = 4; }},
        {"BundleCounter::s_loadNumberMax", [] { BundleCounter::s_loadNumberMax = 9; }},
        {"PackStream::BufferSize", [] { PackStream::BufferSize = 64; }},
        {"PackStream::PackHead", [] { PackStream::PackHead = {0xAB}; }},
        {"PackStream::ReceiveTimeout", [] { PackStream::ReceiveTimeout = 5ms; }},
        {"Init::OnProgressShown", [] { Init::OnProgressShown = [](float) {}; }},
        {"CommandLineHttpController::processArguments", [] { CommandLineHttpController::processArguments = {"qel-player"}; }},
        {"SessionEnd::output", [] { SessionEnd::output = nullptr; }},
        {"LightmapSettings' lightmaps and light probes", [] { engine::LightmapSettings::set_lightmaps({{}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Compares the whole list, so the case also fails if the change shows up under a second
        // entry or an earlier case left something behind.
        EXPECT_EQ(SessionState::Leftovers(), std::vector<std::string_view>{c.name});
        SessionState::Reset();
        EXPECT_EQ(SessionState::Leftovers(), std::vector<std::string_view>{});
    }
    // Leftovers can only tell that a value equals what the list holds as its start. These literals
    // check the restored values independently, for example 1 after the case above set 9.
    EXPECT_EQ(PatchUpdater::DefaultPackageName, "Common");
    EXPECT_EQ(BundleCounter::s_loadNumberMax, 1);
    EXPECT_EQ(PackStream::BufferSize, 2);
    EXPECT_EQ(PackStream::ReceiveTimeout, 10000ms);
    // The case above set this to null, so a pointer here shows that the reset put an output back.
    EXPECT_NE(SessionEnd::output, nullptr);
}

// Leftovers reports entries by name alone, so two entries with the same name could not be told
// apart.
TEST_F(SessionStateTest, EveryEntryHasItsOwnName)
{
    std::vector<std::string_view> names;
    for (const SessionState::Entry& entry : SessionState::Entries())
        names.push_back(entry.name);
    // adjacent_find sees only neighbours, so sorting has to bring equal names together first;
    // reaching the end means there is no duplicate.
    std::ranges::sort(names);
    EXPECT_EQ(std::ranges::adjacent_find(names), names.end());
}

} // namespace
} // namespace qel
