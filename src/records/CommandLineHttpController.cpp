/*
 * Starts a session from a launch URL given as a process argument. Start registers events and sets
 * up the canvases, then StartFromUrl reads the URL, stores its values, picks the record routes for
 * its module and opens the POST request. A bad URL or a module without routes is logged and shown
 * as a warning, and no request is opened.
 */
#include "records/CommandLineHttpController.h"

#include "engine/Log.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchUrlError.h"
#include "launch/RecordRoutes.h"
#include "script/ProcessArguments.h"

namespace qel {

using engine::Log;

void CommandLineHttpController::Start()
{
    RegisterEvents(false);
    InitCanvases();
    try {
        StartFromUrl();
    } catch (...) {
        // Gets whatever StartFromUrl does not handle itself, such as an exception from opening the
        // request.
        Fail(std::current_exception());
    }
}

void CommandLineHttpController::StartFromUrl()
{
    try {
        LaunchUrl launch = LaunchUrl::Read(processArguments.empty() ? ProcessArguments::Read() : processArguments);
        urlInfo = std::move(launch.urlInfo);
        httpInfo = std::move(launch.httpInfo);
        ApplySessionValues();
    } catch (const LaunchUrlError& e) {
        Log::Error("{}", e.LogText());
        ShowWarning(std::string(e.WarningText()));
        return;
    } catch (const LaunchParameterError& e) {
        Log::Error("the launch URL cannot start a session: {}", e.what());
        ShowWarning(std::string(NoSessionText));
        return;
    }
    // The module comes from the URL, so the routes can only be chosen after it was read.
    const auto routes = RecordRoutes::ForCommandLineModule(httpInfo.module, coursetrainingPostApi, coursetrainingPutApi);
    if (!routes) {
        Log::Error("module {} has no record route in the command-line launch; the session cannot start", httpInfo.module);
        ShowWarning(std::string(NoSessionText));
        return;
    }
    postUrl = routes->postUrl;
    putUrl = routes->putUrl;
    OpenPostRequest();
}

} // namespace qel
