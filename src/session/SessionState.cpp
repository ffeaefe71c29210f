/*
 * Builds one table before main that pairs each static, or group of statics, with a lambda that
 * puts it back and a lambda that tests it. Reset runs the first lambdas from front to back;
 * Leftovers runs the second ones and changes nothing. Small templates make the usual entries from
 * a reference to the static, and the pair is written out where a class has its own clearing call
 * or several variables go together. Apart from the copied starting values the table holds no state
 * of its own: both functions work on the live statics.
 */
#include "session/SessionState.h"

#include <exception>
#include <string_view>

#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "content/AssetProxy.h"
#include "content/BundleCounter.h"
#include "content/EventLoadManager.h"
#include "content/FsmManager.h"
#include "content/HotService.h"
#include "content/PatchUpdater.h"
#include "content/ResourcesManager.h"
#include "engine/Log.h"
#include "engine/media/LightmapSettings.h"
#include "launch/Init.h"
#include "launch/MessageData.h"
#include "launch/SessionEnd.h"
#include "launch/SessionSecrets.h"
#include "launch/StartParam.h"
#include "net/PackStream.h"
#include "records/CommandLineHttpController.h"
#include "records/HttpController.h"
#include "records/SessionHandOff.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"
#include "ui/CanvasScalerAdjust.h"
#include "scoring/XapiReport.h"
#include "ui/LayerManager.h"
#include "util/RenderTextureUtil.h"

namespace qel {
namespace {

using Entry = SessionState::Entry;

// Tells whether a value is as T{} leaves it, choosing the test by what T offers. Strings and
// containers answer through empty(); types without it, such as plain pointers and std::function,
// fall through to operator!.
template <class T>
bool IsEmpty(const T& value)
{
    // The order of the tests matters for a Ref: RawSlot is asked before operator! is tried, so a
    // handle that was set and whose object has since gone still counts as a leftover.
    if constexpr (requires { value.empty(); })
        return value.empty();
    else if constexpr (requires { value.RawSlot(); })
        return value.RawSlot() == nullptr; // a Ref that was never set, not one whose object is gone
    else
        return !value;
}

// A static declared without an initialiser: it starts empty (no text, no call, no object).
template <class T>
Entry Emptied(std::string_view name, T& variable)
{
    // Only the address of the static is kept, so it does not matter whether the static is
    // initialised yet when the table is made. The variable itself must live as long as the
    // program, which a static does.
    return {name, [&variable] { variable = T{}; }, [&variable] { return IsEmpty(variable); }};
}

// A static with an initialiser: its starting value is copied when the list is made, before main,
// after the declaration's own initialisation (its header is included above).
template <class T>
Entry Restored(std::string_view name, T& variable)
{
    // Each lambda keeps its own copy of the starting value, so T must be copyable and comparable
    // with ==. Whatever the static holds when the table is made becomes its starting value, so
    // nothing may change it earlier than that.
    return {name, [&variable, start = variable] { variable = start; },
            [&variable, start = variable] { return variable == start; }};
}

// Entry for a component that is reached through SceneSingleton. Each T has its own s_Instance, so
// every such class needs its own line in the table.
template <class T>
Entry FoundInstance(std::string_view name)
{
    return Emptied(name, SceneSingleton<T>::s_Instance);
}

} // namespace

// Runs during static initialisation. The order between source files is not fixed there, so another
// file's static initialiser must not call Reset, Leftovers or Entries: the table may not exist
// yet.
const std::vector<Entry> SessionState::entries_ = SessionState::MakeEntries();

const std::vector<Entry>& SessionState::Entries()
{
    return entries_;
}

void SessionState::Reset()
{
    // Holds the first failure while the later steps run. If the third and the seventh entry both
    // throw, both are logged, all the others are still reset, and the caller gets the third one's
    // exception.
    std::exception_ptr first;
    for (const Entry& entry : entries_) {
        try {
            entry.reset();
        } catch (const std::exception& e) {
            engine::Log::Error("Resetting {} for a new session failed: {}", entry.name, e.what());
            if (!first)
                first = std::current_exception();
        }
    }
    // Thrown only after the loop, so a caller that catches it knows that the entries behind the
    // failed one have had their turn too.
    if (first)
        std::rethrow_exception(first);
}

std::vector<std::string_view> SessionState::Leftovers()
{
    // The views point at the string literals in MakeEntries, so they stay valid for as long as the
    // program runs.
    std::vector<std::string_view> names;
    for (const Entry& entry : entries_)
        if (!entry.atStart())
            names.push_back(entry.name);
    return names;
}

std::vector<Entry> SessionState::MakeEntries()
{
    using PS = PatchUpdater;
    // Use Emptied for a static that starts without a value and Restored for one with an
    // initialiser. Where neither fits, write both lambdas by hand and let them cover the same
    // variables: one that is reset but not tested never shows up in Leftovers, and one that is
    // tested but not reset stays there after every Reset.
    return {
        // The scripts: disposal raises "LuaEnvDispose" on the event bus, releases every script
        // reference and empties the hot-patch slots the environment filled.
        {"LuaLoader::_luaEnv, _replacedEnvs, _mainLua", [] { LuaLoader::DisposeLuaEnv(); },
         [] { return !LuaLoader::_luaEnv && LuaLoader::_replacedEnvs.empty() && !LuaLoader::_mainLua; }},
        Restored("LuaLoader::_isStarted", LuaLoader::_isStarted),
        Emptied("LuaLoader::_scriptSource", LuaLoader::_scriptSource),
        Restored("LuaLoader::GameModule", LuaLoader::GameModule),

        // The patch update, before the content service whose package its downloader belongs to.
        Emptied("PatchUpdater::_update", PS::_update),
        Emptied("PatchUpdater::Downloader", PS::Downloader),
        {"PatchUpdater::_eventGroup", [] { PS::_eventGroup.RemoveAllListener(); },
         [] { return PS::_eventGroup._cachedListener.empty(); }},
        Restored("PatchUpdater::_isRun", PS::_isRun),
        Emptied("PatchUpdater::s_StartCompletion", PS::s_StartCompletion),
        Emptied("PatchUpdater::_routineHost", PS::_routineHost),
        Restored("PatchUpdater::PackageVersion", PS::PackageVersion),
        Restored("PatchUpdater::DefaultPackageName", PS::DefaultPackageName),
        Restored("PatchUpdater::LoadingPackageName", PS::LoadingPackageName),
        Restored("PatchUpdater::UpdatedPackageNum", PS::UpdatedPackageNum),
        Restored("PatchUpdater::TotalUpdatedPackageNum", PS::TotalUpdatedPackageNum),
        Restored("PatchUpdater::HasDownloadFile", PS::HasDownloadFile),
        Emptied("PatchUpdater::OnStateUpdate", PS::OnStateUpdate),
        Emptied("PatchUpdater::OnDownLoadProgressUpdate", PS::OnDownLoadProgressUpdate),
        {"FsmManager::_nodes, _curNode, _preNode",
         [] {
             // Both node pointers are nulled before the table is emptied, so neither is left
             // pointing at a node that clearing the table may destroy.
             FsmManager::_curNode = FsmManager::_preNode = nullptr;
             FsmManager::_nodes.clear();
         },
         [] { return FsmManager::_nodes.empty() && !FsmManager::_curNode && !FsmManager::_preNode; }},

        // The content service and the settings it was configured with.
        {"AssetProxy's service, shipped files and options", [] { AssetProxy::Shutdown(); },
         [] { return AssetProxy::IsShutDown(); }},

        // The two message hubs.
        {"EventManager's name and object registries", [] { EventManager::ClearRegistries(); },
         [] { return EventManager::RegistriesEmpty(); }},
        {"EventLoadManager::_listeners", [] { EventLoadManager::ClearListeners(); },
         [] { return EventLoadManager::GetAllListenerCount() == 0; }},
        Emptied("EventLoadManager::_postWrappers", EventLoadManager::_postWrappers),

        // What the content's managers keep beyond their components.
        Emptied("ResourcesManager::PreLoadPanel", ResourcesManager::PreLoadPanel),
        Emptied("ResourcesManager::s_languageConfigLoader", ResourcesManager::s_languageConfigLoader),
        Emptied("ResourcesManager::s_destroyOnRelease", ResourcesManager::s_destroyOnRelease),
        Restored("BundleCounter::s_loadNumber", BundleCounter::s_loadNumber),
        Restored("BundleCounter::s_loadNumberMax", BundleCounter::s_loadNumberMax),
        Emptied("ConfigManager::Tb", ConfigManager::Tb),
        Emptied("RenderTextureUtil::_RT", RenderTextureUtil::_RT),
        Restored("CanvasScalerAdjust::ScaleFactor", CanvasScalerAdjust::ScaleFactor),
        {"LightmapSettings' lightmaps and light probes",
         [] {
             // Two separate settings, so the test below needs both the empty list and the null
             // probes before it reports the start state.
             engine::LightmapSettings::set_lightmaps({});
             engine::LightmapSettings::set_lightProbes(nullptr);
         },
         [] { return engine::LightmapSettings::get_lightmaps().empty() && !engine::LightmapSettings::get_lightProbes(); }},

        // The components found from anywhere: handles only, their objects are the scenes'.
        Emptied("ResourcesManager::Ins", ResourcesManager::Ins),
        Emptied("LanguageManager::Ins", LanguageManager::Ins),
        Emptied("LayerManager::m_instance", LayerManager::m_instance),
        Emptied("HttpController::Instance", HttpController::Instance),
        FoundInstance<Init>("Init::s_Instance"),
        FoundInstance<StartParam>("StartParam::s_Instance"),
        FoundInstance<ConfigManager>("ConfigManager::s_Instance"),
        FoundInstance<HotService>("HotService::s_Instance"),

        // What passes between the scenes and to the parts that start and release the content.
        Emptied("MessageData::receiveData", MessageData::receiveData),
        Emptied("MessageData::sendData", MessageData::sendData),
        {"SessionSecrets", [] { SessionSecrets::Clear(); }, [] { return SessionSecrets::Empty(); }},
        Emptied("SessionHandOff::BranchName", SessionHandOff::BranchName),
        Emptied("SessionHandOff::HotRenewalUrl", SessionHandOff::HotRenewalUrl),
        Emptied("SessionHandOff::HotfixResUrl", SessionHandOff::HotfixResUrl),
        Emptied("SessionHandOff::LoadCase", SessionHandOff::LoadCase),
        Emptied("SessionHandOff::SetModule", SessionHandOff::SetModule),
        Emptied("SessionHandOff::Release", SessionHandOff::Release),

        // What the player sets from its command line before the session starts.
        {"StartParam::Overrides", [] { StartParam::Overrides = {}; },
         [] {
             // The reset replaces the whole struct, but the test names its members one by one. A
             // member added to Settings is cleared without further work, yet Leftovers notices it
             // only once it is added to this condition.
             const StartParam::Settings& o = StartParam::Overrides;
             return !o.Branch && !o.PlayMode && !o.PackagePath;
         }},
        Emptied("Init::ContentSource", Init::ContentSource),
        Emptied("XapiReport::OutFile", XapiReport::OutFile),
        Emptied("Init::ShowFailure", Init::ShowFailure),
        Emptied("Init::OnProgressShown", Init::OnProgressShown),
        Emptied("CommandLineHttpController::processArguments", CommandLineHttpController::processArguments),
        {"SessionEnd::output", [] { SessionEnd::output = &SessionEnd::WriteToStandardOutput; },
         [] {
             // Two std::function objects cannot be compared, so Restored does not fit here. The
             // test asks for the plain function pointer inside instead: target gives null when
             // output is empty or holds something of another type, such as a lambda, and only then
             // may the pointer be compared with the default writer.
             auto* const* target = SessionEnd::output.target<void (*)(std::string_view)>();
             return target && *target == &SessionEnd::WriteToStandardOutput;
         }},

        // The packet stream's settings, which scripts choose for their protocol.
        Restored("PackStream::BufferSize", PackStream::BufferSize),
        Restored("PackStream::PackHead", PackStream::PackHead),
        Restored("PackStream::PackQuit", PackStream::PackQuit),
        Restored("PackStream::PackHeart", PackStream::PackHeart),
        Restored("PackStream::PackRegister", PackStream::PackRegister),
        Restored("PackStream::PackStandingLength", PackStream::PackStandingLength),
        Restored("PackStream::ReceiveTimeout", PackStream::ReceiveTimeout),
    };
}

} // namespace qel
