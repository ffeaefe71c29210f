// The checks a content author runs over a content-source folder before playing it: the tables
// build, the preload list names packages and panels that are there, every package entry has
// files, Main.lua loads in the player's script sandbox and leaves the Main the start-up calls,
// and a version already shipped in a built-in folder is not reused for other content. Returns
// findings, each naming the file and the fix; prints nothing. Used by `qel-pack check`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/ScrambleSettings.h"

namespace qel {

struct CheckFinding {
    std::string file;
    std::string problem;
    std::string fix;

    // "<file>: <problem> — <fix>"
    [[nodiscard]] std::string Line() const;
};

// The built-in folder (packages under "<folder>/Packages/") and the version about to be built
// into it, with the scrambling settings of that build.
struct BuiltinVersion {
    std::filesystem::path folder;
    std::string version;
    ScrambleSettings scramble;
};

class ContentCheck {
public:
    // Never runs the case: Main.lua's top level runs in a sandbox of its own, which is discarded.
    [[nodiscard]] static std::vector<CheckFinding> Run(const std::filesystem::path& source,
                                                       const std::optional<BuiltinVersion>& builtin = {});
};

} // namespace qel
