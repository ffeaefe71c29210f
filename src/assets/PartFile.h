// The file side of one bundle transfer: "<bundle>.part" in the cache folder, the SHA-256 of what
// it holds, and the checks that move it into place. Owned by the transfer (shared with the jobs
// it queues); it is made and every method but ResumeFrom and Failed runs on the transfer's lane of
// the FileWorkPool, one at a time, in the order queued.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/Manifest.h"
#include "assets/Sha256.h"

namespace qel::assets {

class PartFile {
public:
    struct Outcome {
        std::string writeError; // the disk refused: retrying cannot help
        std::string problem;    // the bytes were wrong; the part is deleted
    };

    // A part shorter than the bundle is kept and resumed. Once stopped is set the
    // jobs touch the file no more (a newer downloader may own it).
    PartFile(std::filesystem::path part, BundleInfo bundle, std::shared_ptr<const std::atomic<bool>> stopped);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    std::int64_t ResumeFrom() const { return resumeFrom_; }
    // Any thread: a write failed, so further data is of no use.
    bool Failed() const { return failed_; }

    // Hashes the kept bytes and opens the part for appending (or from scratch).
    void Open();
    // A whole answer to a Range request: the part starts over from the first byte.
    void Restart();
    void Append(const std::vector<std::byte>& chunk);
    // After the transfer: when it was clean, checks size and SHA-256 and renames the part to
    // final; otherwise only closes it (kept for resuming, unless its prefix could not be read).
    Outcome Finish(bool transferred, const std::filesystem::path& final);

private:
    bool Stopped() const { return *stopped_; }
    std::string Discard(std::string problem);
    void Fail(std::string error);
    void OpenFile(bool append);
    void CloseFile();

    std::filesystem::path part_;
    BundleInfo bundle_;
    std::shared_ptr<const std::atomic<bool>> stopped_;
    std::int64_t resumeFrom_ = 0;
    std::atomic<bool> failed_{false};
    Sha256 hasher_;
    std::int64_t written_ = 0;
    int fd_ = -1;
    std::string writeError_;
    std::string readError_;
};

} // namespace qel::assets
