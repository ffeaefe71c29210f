/*
 * Links the session controller to the start-up sequence, the script host and the resource manager
 * through replaceable static functions. ConnectPlayer fills them, and the Call methods check them
 * before use, so connecting has to come first. The functions capture nothing and look up their
 * targets and the addresses when called, which is why ConnectPlayer may run before the addresses
 * are known.
 */
#include "records/SessionHandOff.h"

#include "content/ResourcesManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "launch/Init.h"
#include "records/HttpController.h"
#include "records/RecordsError.h"
#include "script/LuaLoader.h"

namespace qel {

using engine::Log;

void SessionHandOff::ConnectPlayer()
{
    LoadCase = [](const std::string& branch) {
        Init* init = Init::get_Instance();
        if (!init)
            throw RecordsError("SessionHandOff: the main scene has no Init; branch \"" + branch + "\" cannot be loaded");
        // An empty address leaves the value that Init or the resource manager already has. Both
        // are set ahead of init->LoadCase, so that the load starts with the addresses of this
        // launch.
        if (!HotfixResUrl.empty())
            init->HotfixResUrl = HotfixResUrl;
        if (ResourcesManager::Ins != nullptr && !HotRenewalUrl.empty())
            ResourcesManager::Ins->HotRenewalUrl = HotRenewalUrl;
        // Detached: the caller gets control back without awaiting the load.
        init->LoadCase(branch).Detach();
    };
    SetModule = [](std::int32_t module) { LuaLoader::SetModule(module); };
    Init::ShowFailure = [](const std::string& message) {
        if (HttpController* controller = HttpController::Instance.Get()) {
            controller->ShowWarning(message);
            return;
        }
        // With no controller there is no canvas to show the message, so the process ends with exit
        // code 1.
        Log::Error("no session controller is running to show the failure; the player quits");
        engine::Application::Quit(1);
    };
    Release = []() -> engine::Task<void> {
        if (ResourcesManager::Ins == nullptr) {
            Log::Error("no ResourcesManager is running; the content is not released");
            // A completed task rather than an error, so that whoever awaits the release can go on
            // to end the run.
            return engine::Task<void>::CompletedTask();
        }
        return ResourcesManager::Ins->Release();
    };
}

void SessionHandOff::CallLoadCase(const std::string& branch)
{
    if (!LoadCase) {
        const std::string what = "the start-up sequence (Init.LoadCase) is not connected; branch \"" + branch +
                                 "\" cannot be loaded";
        Log::Error(what);
        throw RecordsError("SessionHandOff: " + what);
    }
    LoadCase(branch);
}

void SessionHandOff::CallSetModule(std::int32_t module)
{
    if (!SetModule) {
        Log::Error("the script host (LuaLoader.SetModule) is not connected; module {} is not handed to the scripts", module);
        return;
    }
    SetModule(module);
}

engine::Task<void> SessionHandOff::CallRelease()
{
    if (!Release) {
        Log::Error("the resource manager (ResourcesManager.Release) is not connected; the content is not released");
        return engine::Task<void>::CompletedTask();
    }
    return Release();
}

} // namespace qel
