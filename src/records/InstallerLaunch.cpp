/*
 * Gives the file its execute permission and then spawns it, in that order because the system
 * refuses to run a file without that permission.
 */
#include "records/InstallerLaunch.h"

#include <string>
#include <system_error>

#include <spawn.h>

extern char** environ;

namespace qel {

int InstallerLaunch::Start(const std::filesystem::path& installer)
{
    std::filesystem::permissions(installer, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    std::string program = installer.string();
    char* arguments[] = {program.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error code and does not promise to set errno, so the exception is
    // built from the returned value.
    if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ); error != 0)
        throw std::system_error(error, std::generic_category(), "starting the installer " + program);
    return pid;
}

} // namespace qel
