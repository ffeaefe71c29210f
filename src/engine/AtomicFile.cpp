/*
 * Runs create, write, flush, close and rename in that order, and sends the first step that fails
 * to Fail, which cleans up and throws.
 */
#include "engine/AtomicFile.h"

#include <cerrno>
#include <system_error>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace qel::engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* step, int error, int fd, const std::filesystem::path& temporary)
{
    // A descriptor of -1 means that none was opened or that its close was already tried.
    if (fd >= 0)
        ::close(fd);
    std::error_code ignored;
    // The overload that reports instead of throwing, so a failed removal cannot replace the error
    // thrown below.
    std::filesystem::remove(temporary, ignored);
    throw std::system_error(error, std::generic_category(), "cannot write " + file.string() + " (" + step + ")");
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail(file, "create", errno, -1, temporary);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One call may take fewer bytes than asked, so the loop goes on from the count written so
        // far.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail(file, "write", n < 0 ? errno : ENOSPC, fd, temporary);
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the target's name never leads to bytes that are still
    // unwritten.
    if (::fsync(fd) != 0)
        Fail(file, "flush", errno, fd, temporary);
    if (::close(fd) != 0)
        Fail(file, "close", errno, -1, temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        Fail(file, "rename", errno, -1, temporary);
}

} // namespace qel::engine
