// Ends the session as forced once the window is closed, by the user or by an input script's
// "close": raises "OnForceQuit", which the session controller answers with the forced end's
// record (type 0). A session still running MaxFrames frames later (no controller was listening,
// say during start-up) is ended by quitting with the forced end's status, logged. Installed on
// every run, so that a recording that closed the window plays back headless to the same end.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace qel::engine {
class Runtime;
}

namespace qel {

class ForcedEndOnClose {
public:
    // Frames the session has to end in after the close.
    static constexpr std::int64_t MaxFrames = 600;

    // onClose runs once, when the close is first seen (the window hides itself).
    ForcedEndOnClose(engine::Runtime& runtime, std::function<void()> onClose);
    ~ForcedEndOnClose();
    ForcedEndOnClose(const ForcedEndOnClose&) = delete;
    ForcedEndOnClose& operator=(const ForcedEndOnClose&) = delete;

private:
    void Check();

    engine::Runtime& runtime_;
    std::function<void()> onClose_;
    std::uint64_t system_ = 0;
    std::optional<std::int64_t> closedAt_;
};

} // namespace qel
