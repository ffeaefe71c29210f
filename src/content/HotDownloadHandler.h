// Receives one download into "<save path>.temp" beside its destination, continuing what an earlier
// attempt left there, and moves the file into place once the content is complete. Scripts create
// one with the destination and a buffer size and start it with StartDownload; the web request
// owns it while it runs and feeds it on the main thread (content length, chunks, completion).
// A failed or stopped transfer leaves the partial file for the next attempt, unless ErrorDispose
// deletes it. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"
#include "lua/HotfixSlot.h"

namespace qel {

class HotDownloadHandler : public engine::DownloadHandler, public std::enable_shared_from_this<HotDownloadHandler> {
    QEL_CLASS(HotDownloadHandler, (),
              (m_SavePath, m_TempFilePath, IsDone, TotalFileLen, DownloadedFileLen, FileName, DirPath, eventTotalLength,
               eventContentLength, eventProgress, eventComplete, eventFailed, ReceiveContentLength,
               (bool(std::span<const std::byte>, int))ReceiveData, CompleteContent, StartDownload, Close,
               ErrorDispose),
              (), ())
    // No constructor slot: the handler is not yet shared while it is built, so no script can be
    // handed it then.
    QEL_HOTFIX_CLASS(HotDownloadHandler)

    // The receive buffer's bounds, in bytes.
    static constexpr int MinBufferSize = 1;
    static constexpr int MaxBufferSize = 64 * 1024 * 1024;
    // A download that receives nothing for this long fails.
    static constexpr double IdleTimeoutSeconds = 30;

    // Opens (creating folder and file if missing) "<filePath>.temp" for appending. Throws naming the
    // file when it cannot, and std::invalid_argument for a buffer size out of bounds.
    HotDownloadHandler(std::string filePath, int bufferSize);
    ~HotDownloadHandler() override;
    // For scripts: `native.HotDownloadHandler(filePath, bufferSize)`; the path must lead inside the
    // data folder.
    static std::shared_ptr<HotDownloadHandler> Create(std::string filePath, int bufferSize);

    // With every "\" turned into "/".
    std::string m_SavePath;
    std::string m_TempFilePath;
    bool IsDone = false;
    // Bytes already on disk when the answer came plus the length the server announced.
    std::int64_t TotalFileLen = 0;
    std::int64_t DownloadedFileLen = 0;
    std::string FileName;
    std::string DirPath;
    std::function<void(std::int64_t)> eventTotalLength;
    std::function<void(std::int64_t)> eventContentLength;
    std::function<void(float)> eventProgress;
    std::function<void(const std::string&)> eventComplete;
    // Told what went wrong when a started download fails or is stopped; the partial file stays.
    std::function<void(const std::string&)> eventFailed;

    void ReceiveContentLength(std::int64_t contentLength);
    // Appends the first dataLength bytes; false (stop the download) for an empty chunk.
    bool ReceiveData(std::span<const std::byte> data, int dataLength);
    // Moves the temporary file to the save path (replacing what is there), then sets IsDone and
    // tells eventComplete, also when there was no temporary file (logged).
    void CompleteContent();

    // GETs url into the file, asking for the bytes from DownloadedFileLen on when some are there.
    // Started, not awaited: the outcome comes through eventComplete or eventFailed.
    void StartDownload(std::string url);
    // Ends a download in flight and closes the file; the partial file stays.
    void Close();
    // As Close, and deletes the partial file.
    void ErrorDispose();

    // The engine's side.
    void ReceiveHead(const engine::WebResponseHead& head) override;
    bool ReceiveData(std::span<const std::byte> chunk) override;
    void Complete(const engine::WebResult& result) override;

private:
    void CloseFile();
    void Fail(const std::string& what);

    std::vector<char> buffer_;
    std::ofstream fs;
    std::optional<engine::WebRequest> request_;
    // Set when the answer is an error: its body is not the file's.
    std::optional<std::string> refused_;
    bool ended_ = false;
};

} // namespace qel
