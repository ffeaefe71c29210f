// The object tree of the loaded scenes as JSON, for looking at what a headless run shows: per
// object its name, path, active flags, its rectangle (local and on the screen) when it is a UI
// element, its text when it has one, and its components with their enabled flags. The format
// is in docs/content-testing.md. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace qel::engine {
class Runtime;
}

namespace qel::testing {

class TreeDump {
public:
    TreeDump() = delete;

    // Deeper objects are cut off and marked, so that a runaway tree cannot exhaust the stack.
    static constexpr int MaxDepth = 256;

    static nlohmann::json Tree();
    // Writes the tree to file at the start of that frame of runtime (as a check at that frame
    // sees it). A file that cannot be written is logged as an error.
    static void Schedule(engine::Runtime& runtime, std::int64_t frame, std::filesystem::path file);
};

} // namespace qel::testing
