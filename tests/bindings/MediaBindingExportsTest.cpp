// What scripts see of the media bindings: the listed classes with their hot-patch slots, which
// native callers honour (a patched event handler, a patched static), and none of the bindings
// kept outside the script interface.
#include "MediaBindingFixture.h"
#include "bindings/QelBindAudioPlayer.h"
#include "bindings/QelBindPlayMovie.h"
#include "script/EventManager.h"

namespace qel::testing {
namespace {

// Checks the script side of the media bindings: which classes Lua can reach under native, and that
// a hot patch placed from Lua also answers calls made from C++. The second test patches an event
// handler and then a static function, calls each natively, removes the patch with nil and calls
// again to see the native behaviour return.
class MediaBindingExportsTest : public MediaBindingTest {};

TEST_F(MediaBindingExportsTest, ScriptsSeeTheListedClassesOnly)
{
    const std::vector<std::pair<std::string, bool>> classes{
        {"QelBindAudioPlayer", true},          {"QelBindAudioPlayControl", true},  {"QelBindPlayAnimation", true},
        {"QelBindPlayAnimatorFixed", true},    {"QelBindPlayFixedAnimation", true}, {"QelBindPlayMovie", true},
        {"QelBindLoadingAnimation", true},     {"QelBindPlayAnimatorWithClipName", false},
        {"QelBindAnimatorPause", false},       {"AudioElement", false}};
    for (const auto& [name, seen] : classes)
        EXPECT_EQ(Lua<bool>("return native." + name + " ~= nil"), seen) << name;
}

TEST_F(MediaBindingExportsTest, APatchedHandlerAndAPatchedStaticAnswerNativeCallers)
{
    auto& player = Add<QelBindAudioPlayer>("Speaker", [](QelBindAudioPlayer& p) {
        p.StopPlayPath = "Hush";
        p.AudioList = {{"Beep", std::make_shared<engine::AudioClip>("beep", 8000, 1, 8000), 1}};
    });
    // The read of AudioList is wrapped in pcall, so an error there leaves false in records without
    // ending the handler.
    Lua("native.hotfix(native.QelBindAudioPlayer, 'OnAudioEvent', function(self, name) "
        "heard = name .. '/' .. self.StopPlayPath; records = pcall(function() return self.AudioList end) end)");
    EventManager::ExecuteEvent("Beep", std::string("Beep"));
    EXPECT_EQ(Lua<std::string>("return heard"), "Beep/Hush");
    EXPECT_FALSE(Lua<bool>("return records")); // the records stay native
    // The patch replaces the native handler altogether. No AudioSource has been made yet; the same
    // event creates one once the patch is removed.
    EXPECT_EQ(player.get_gameObject().GetComponent<engine::AudioSource>(), nullptr);
    Lua("native.hotfix(native.QelBindAudioPlayer, 'OnAudioEvent', nil)");
    EventManager::ExecuteEvent("Beep", std::string("Beep"));
    EXPECT_NE(player.get_gameObject().GetComponent<engine::AudioSource>(), nullptr);

    Lua("native.hotfix(native.QelBindPlayMovie, 'FormatTime', function(seconds) return 'at ' .. seconds end)");
    // The argument reaches Lua as a float, so the concatenation gives 3.0 and not 3.
    EXPECT_EQ(QelBindPlayMovie::FormatTime(3), "at 3.0");
    Lua("native.hotfix(native.QelBindPlayMovie, 'FormatTime', nil)");
    EXPECT_EQ(QelBindPlayMovie::FormatTime(3), "00:03");
}

} // namespace
} // namespace qel::testing
