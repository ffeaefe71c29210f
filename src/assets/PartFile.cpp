/*
 * Keeps a running digest in step with the bytes in the part file, so a finished download is judged
 * without reading it again. Open comes first and hashes any kept prefix, Append adds to file and
 * digest alike, and Finish compares and renames. A read or write failure is remembered, turns
 * later appends into no-ops and is reported by Finish.
 */
#include "assets/PartFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "assets/StorageSpace.h"

namespace qel::assets {

namespace fs = std::filesystem;

PartFile::PartFile(fs::path part, BundleInfo bundle, std::shared_ptr<const std::atomic<bool>> stopped)
    : part_(std::move(part)), bundle_(std::move(bundle)), stopped_(std::move(stopped))
{
    // With a bundle of 1000 bytes, a part of 400 resumes at 400. A part of 1000 or more leaves
    // resumeFrom_ at 0, and Open then truncates it.
    std::error_code error;
    if (fs::is_regular_file(part_, error)) {
        const auto size = fs::file_size(part_, error);
        if (!error && size < bundle_.size && size > 0)
            resumeFrom_ = static_cast<std::int64_t>(size);
    }
}

PartFile::~PartFile() { CloseFile(); }

void PartFile::Open()
{
    if (Stopped())
        return;
    if (resumeFrom_ > 0) {
        std::string kept(static_cast<std::size_t>(resumeFrom_), '\0');
        const int fd = ::open(part_.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = fd < 0 ? -1 : ::read(fd, kept.data(), kept.size());
        if (fd >= 0)
            ::close(fd);
        if (n != static_cast<ssize_t>(kept.size())) {
            readError_ = "cannot read " + part_.string();
            failed_ = true;
            return;
        }
        // The digest covers the whole bundle, so the prefix must go in before the first new chunk.
        hasher_.Update(kept);
        written_ = resumeFrom_;
    }
    OpenFile(resumeFrom_ > 0);
}

void PartFile::Restart()
{
    if (Stopped() || fd_ < 0)
        return;
    CloseFile();
    OpenFile(false);
    // The old prefix is gone from the file, so it must leave the digest and the count too.
    hasher_ = Sha256();
    written_ = 0;
}

void PartFile::Append(const std::vector<std::byte>& chunk)
{
    if (Stopped() || fd_ < 0 || !writeError_.empty())
        return;
    std::size_t done = 0;
    // write may store less than asked or be interrupted by a signal, so the loop goes on from
    // done. Digest and count change only after the whole chunk is stored.
    while (done < chunk.size()) {
        const ssize_t n = ::write(fd_, chunk.data() + done, chunk.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(WriteFailureText(part_, n < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(n);
    }
    hasher_.Update(std::span<const std::byte>(chunk));
    written_ += static_cast<std::int64_t>(chunk.size());
}

PartFile::Outcome PartFile::Finish(bool transferred, const fs::path& final)
{
    if (Stopped()) {
        CloseFile();
        return {{}, "cancelled"};
    }
    if (!writeError_.empty())
        return {Discard(writeError_), {}};
    if (!readError_.empty())
        return {{}, Discard(readError_)};
    if (!transferred) {
        CloseFile();
        return {};
    }
    if (written_ != static_cast<std::int64_t>(bundle_.size))
        return {{}, Discard("size " + std::to_string(written_) + " instead of " + std::to_string(bundle_.size))};
    if (hasher_.Finish() != bundle_.sha256)
        return {{}, Discard("SHA-256 does not match the manifest")};
    // No fsync per file (it cost milliseconds each on a disk): a file a crash leaves short or
    // torn fails its size or SHA-256 check when the next run makes its downloader, and is
    // fetched again.
    CloseFile();
    // rename replaces a file already at final in one step, so no half-written bundle appears under
    // that name.
    if (::rename(part_.c_str(), final.c_str()) != 0)
        return {{}, Discard("cannot rename " + part_.string() + ": " + std::strerror(errno))};
    return {};
}

std::string PartFile::Discard(std::string problem)
{
    CloseFile();
    std::error_code ignored;
    fs::remove(part_, ignored);
    return problem;
}

void PartFile::Fail(std::string error)
{
    writeError_ = std::move(error);
    failed_ = true;
}

void PartFile::OpenFile(bool append)
{
    fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd_ < 0)
        Fail(WriteFailureText(part_, errno));
}

void PartFile::CloseFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    // The -1 makes a second call harmless, as when the destructor runs after Finish, and stops
    // later appends.
    fd_ = -1;
}

} // namespace qel::assets
