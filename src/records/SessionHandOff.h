// What the session controller hands on to the parts of the player that start and release the
// content: the content branch and addresses it derived from the launch, and three calls (the
// start-up sequence's LoadCase, the script host's SetModule, the resource manager's Release),
// which ConnectPlayer points at those parts; tests may point them elsewhere. A call that is
// needed while unset is logged as an error naming the missing part. Static; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Task.h"

namespace qel {

class SessionHandOff {
public:
    SessionHandOff() = delete;

    // The current content code (the resource manager's branch).
    static inline std::string BranchName;
    // The content folder of the code, decoded.
    static inline std::string HotRenewalUrl;
    // The content server base (HotRenewalUrl without "/" and the code).
    static inline std::string HotfixResUrl;

    // Runs the start-up sequence for a branch.
    static inline std::function<void(const std::string& branch)> LoadCase;
    // Gives the scripts their module number.
    static inline std::function<void(std::int32_t module)> SetModule;
    // Releases the content and destroys the start-up objects; completes when done.
    static inline std::function<engine::Task<void>()> Release;

    // Points the three calls at the player's parts: the start-up sequence (Init), the script host
    // (LuaLoader) and the resource manager; before LoadCase, the addresses above are handed to
    // the resource manager and the start-up sequence. A start-up failure is shown on the session
    // controller's warning canvas.
    static void ConnectPlayer();

    // Each calls its seam; an unset one logs an error naming the missing part. A missing
    // LoadCase also throws RecordsError: the session cannot go on without its content.
    static void CallLoadCase(const std::string& branch);
    static void CallSetModule(std::int32_t module);
    // Completes at once when Release is unset (after the error line), so that the run still ends.
    static engine::Task<void> CallRelease();
};

} // namespace qel
