// Every static of the subsystems that holds session state, listed in one place (the statics stay
// in their own classes, where scripts and the subsystems read them), each with how it goes back to
// its starting value and how to tell that it is there; a new static of session state gets its line
// here. Reset starts a new session: the player calls it at start, every test fixture on set-up and
// tear-down. Main thread, between frames, never from inside a handler or a script.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace qel {

class SessionState {
public:
    SessionState() = delete;

    struct Entry {
        // The static, or the statics, as their class names them.
        std::string_view name;
        std::function<void()> reset;
        std::function<bool()> atStart;
    };

    // In reset order: the Lua environment is disposed of first (its handlers and references let go
    // while the tables they point into are still whole), then the patch update before the content
    // service it downloads for, then the tables, the found instances and the hand-over values.
    static const std::vector<Entry>& Entries();

    // Runs every entry's reset, in order. A step that fails does not stop the others; the first
    // failure is rethrown once all have run.
    static void Reset();

    // The names of the entries that are not at their starting values, in list order.
    [[nodiscard]] static std::vector<std::string_view> Leftovers();

private:
    static std::vector<Entry> MakeEntries();

    static const std::vector<Entry> entries_;
};

} // namespace qel
