// The smallest training case that plays, written as a content-source folder for a new branch:
// packages.json with the packages Common and the branch, Main.lua, the common canvas, the
// branch's first panel, and the preload list as text and as the binary table the player reads.
// A starting point for authors; used by `qel-pack new`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qel {

class CaseTemplate {
public:
    // A branch code is 1 to 32 letters, digits, '_' or '-' (it names a package and a folder).
    [[nodiscard]] static bool IsBranchCode(const std::string& code);
    // Writes into folder, which must not exist or be empty (nothing is ever overwritten); returns
    // the files written, relative to folder. Throws std::runtime_error naming the file at fault.
    static std::vector<std::string> Write(const std::filesystem::path& folder, const std::string& branch);
};

} // namespace qel
