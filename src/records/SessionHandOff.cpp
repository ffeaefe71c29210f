#include "records/SessionHandOff.h"

#include "engine/Log.h"
#include "records/RecordsError.h"

namespace qel {

using engine::Log;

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
