// One run of the player, as qel-player's command line asks for it: the runtime and its clock,
// the launch, the input (script, window, recording), the test run's checks and reports, the
// snapshots, and the frames until the session ends or a limit stops them. Returns the exit status
// docs/cli.md lists. A process runs one at a time (the session's state is process-wide).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/PlayerOptions.h"

namespace qel::engine {
class Runtime;
}
namespace qel::window {
class PlayerWindow;
}

namespace qel {

class PlayerRun {
public:
    // Called after every frame, once the window (when there is one) shows it: the window tests
    // drive the window's events from it.
    using FrameHook = std::function<void(engine::Runtime&, window::PlayerWindow*)>;

    PlayerRun() = delete;

    // Throws what stops the run before its frames (a script that does not read, no display for
    // the window, ...); CLI::ValidationError for a launch message file that cannot be read.
    static int Play(const PlayerOptions& options, const std::optional<std::string>& message, const char* argv0,
                    const FrameHook& afterFrame = {});
};

} // namespace qel
