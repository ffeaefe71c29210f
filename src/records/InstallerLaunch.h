// Starts a downloaded, verified installer as a program of its own: posix_spawn with the
// installer's path as the whole argument vector, never through a shell. Any thread.
#pragma once

#include <filesystem>

namespace qel {

struct InstallerLaunch {
    // Makes the file executable for its owner and starts it; throws std::system_error when
    // either fails. Returns the started process's id.
    static int Start(const std::filesystem::path& installer);
};

} // namespace qel
