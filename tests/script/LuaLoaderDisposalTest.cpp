// The end of the script host: destroying the loader component raises "LuaEnvDispose" while the
// environment still exists, so that native holders of script references can let them go; the
// component also ticks the environment every frame.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "LuaHostTestSupport.h"
#include "engine/GameObject.h"
#include "lua/LuaTable.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"

using namespace qel;
using namespace qel::engine;

namespace {

// Holds Main's table as a binding does, and lets it go on "LuaEnvDispose".
class TableHolder : public Component {
    QEL_CLASS(TableHolder, (Component), (), (), ())

    lua::LuaTable table;
    // What the holder could still read from the table while letting it go.
    std::string readAtDispose;
    bool environmentAtDispose = false;

    void Awake() override { EventManager::RegisterEvent("LuaEnvDispose", Handler(*this, &TableHolder::Release)); }
    void OnDestroy() override { EventManager::UnRegisterEvent("LuaEnvDispose", Handler(*this, &TableHolder::Release)); }

    void Release()
    {
        environmentAtDispose = LuaLoader::get_LuaEnv() && !LuaLoader::get_LuaEnv()->IsDisposed();
        readAtDispose = table.Get<std::string>("name");
        table.Release();
    }
};

class LuaLoaderDisposalTest : public qel::test::LuaHostFixture {
protected:
    LuaLoaderDisposalTest() { WriteScript("Main.lua", qel::test::JournalingMain + "Main.name = 'content'\n"); }

    LuaLoader& loader = GameObject::Create("loader").AddComponent<LuaLoader>();
};

TEST_F(LuaLoaderDisposalTest, DestroyingTheLoaderRaisesLuaEnvDisposeWhileTheEnvironmentExists)
{
    LuaLoader::StartLuaEnv();
    // A script's own handler runs too, inside the environment it belongs to (here before the holder's).
    LuaLoader::get_LuaEnv()->DoString("native.EventManager.RegisterEvent('LuaEnvDispose', function() Main.name = 'leaving' end)");
    auto& holder = GameObject::Create("holder").AddComponent<TableHolder>();
    holder.table = LuaLoader::get_LuaEnv()->Globals().Get<lua::LuaTable>("Main");

    Object::Destroy(&loader);
    runtime.Frame();

    EXPECT_TRUE(holder.environmentAtDispose);
    EXPECT_EQ(holder.readAtDispose, "leaving");
    EXPECT_FALSE(holder.table.IsValid());
    EXPECT_EQ(LuaLoader::get_LuaEnv(), nullptr);
    EXPECT_EQ(LuaLoader::get_LuaMain(), nullptr);
    // A later raise finds the script's handler with nothing left to run.
    Object::DestroyImmediate(&holder);
    EventManager::ExecuteEvent("LuaEnvDispose");
}

TEST_F(LuaLoaderDisposalTest, AReferenceReleasedAfterDisposalDoesNothing)
{
    LuaLoader::StartLuaEnv();
    lua::LuaTable kept = LuaLoader::get_LuaEnv()->Globals().Get<lua::LuaTable>("Main");
    Object::DestroyImmediate(&loader);
    EXPECT_FALSE(kept.IsValid());
    EXPECT_THROW(kept.Get<std::string>("name"), lua::LuaError);
    kept.Release();
    kept.Release();
}

TEST_F(LuaLoaderDisposalTest, AFailingHandlerStillEndsTheEnvironmentAndReachesTheDestroyer)
{
    LuaLoader::StartLuaEnv();
    LuaLoader::get_LuaEnv()->DoString("native.EventManager.RegisterEvent('LuaEnvDispose', function() error('stuck binding') end)");
    try {
        LuaLoader::DisposeLuaEnv();
        FAIL() << "the handler's failure was lost";
    } catch (const lua::LuaError& e) {
        EXPECT_NE(e.Message().find("stuck binding"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(LuaLoader::get_LuaEnv(), nullptr);
    EXPECT_EQ(LuaLoader::get_LuaMain(), nullptr);
}

TEST_F(LuaLoaderDisposalTest, EveryFrameTheComponentPerformsTheDeferredReleases)
{
    LuaLoader::StartLuaEnv();
    lua::LuaEnv& env = *LuaLoader::get_LuaEnv();
    const auto& pending = lua::LuaEnvCore::Of(env.State()).pendingReleases;
    env.NewTable().Release();
    EXPECT_FALSE(pending.empty());
    runtime.Frame();
    EXPECT_TRUE(pending.empty());
}

TEST_F(LuaLoaderDisposalTest, StartingAgainAfterDisposalBuildsANewEnvironment)
{
    LuaLoader::StartLuaEnv();
    Object::DestroyImmediate(&loader);
    LuaLoader::StartShowUI(); // no Main: nothing
    LuaLoader::Restart();
    ASSERT_NE(LuaLoader::get_LuaEnv(), nullptr);
    EXPECT_EQ(Journal(), "chunk Init SetModule(0)");
}

} // namespace
