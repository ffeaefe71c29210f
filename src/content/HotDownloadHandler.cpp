/*
 * Streams one web download into a temporary file and renames it to the destination at the end. The
 * constructor opens that file for appending and counts what it holds, so StartDownload can request
 * only the rest; ReceiveHead, ReceiveData and Complete then take in the answer. IsDone marks a
 * completed transfer and ended_ a closed or failed one, and once either is set, further chunks and
 * completions are ignored.
 */
#include "content/HotDownloadHandler.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"
#include "script/ScriptFileArea.h"

namespace files = std::filesystem;

namespace qel {
namespace {

constexpr long HttpPartialContent = 206;

} // namespace

HotDownloadHandler::HotDownloadHandler(std::string filePath, int bufferSize)
{
    if (bufferSize < MinBufferSize || bufferSize > MaxBufferSize)
        throw std::invalid_argument(fmt::format("HotDownloadHandler '{}': a buffer of {} bytes is not between {} and {}",
                                                filePath, bufferSize, MinBufferSize, MaxBufferSize));
    // One slash style lets the rfind below see the last separator: "a\b/c.bin" gives DirPath "a/b"
    // and FileName "c.bin".
    std::replace(filePath.begin(), filePath.end(), '\\', '/');
    m_SavePath = std::move(filePath);
    const auto slash = m_SavePath.rfind('/');
    FileName = slash == std::string::npos ? m_SavePath : m_SavePath.substr(slash + 1);
    DirPath = slash == std::string::npos ? std::string() : m_SavePath.substr(0, slash);
    m_TempFilePath = (files::path(DirPath) / (FileName + ".temp")).string();
    if (!DirPath.empty())
        files::create_directories(DirPath);
    buffer_.resize(static_cast<std::size_t>(bufferSize));
    // The buffer is handed over before open, since a later call may have no effect. buffer_ is
    // declared before fs and is therefore destroyed after it.
    fs.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    fs.open(m_TempFilePath, std::ios::binary | std::ios::app);
    if (!fs)
        throw std::runtime_error(fmt::format("HotDownloadHandler: cannot open '{}' for appending", m_TempFilePath));
    // Bytes from an earlier attempt count at once: a 400-byte partial file makes the count start
    // at 400.
    DownloadedFileLen = static_cast<std::int64_t>(files::file_size(m_TempFilePath));
}

HotDownloadHandler::~HotDownloadHandler() = default;

std::shared_ptr<HotDownloadHandler> HotDownloadHandler::Create(std::string filePath, int bufferSize)
{
    std::replace(filePath.begin(), filePath.end(), '\\', '/');
    // The handler must be owned by a shared_ptr, because StartDownload calls shared_from_this.
    return std::make_shared<HotDownloadHandler>(ScriptFileArea::Checked("HotDownloadHandler", filePath), bufferSize);
}

void HotDownloadHandler::ReceiveContentLength(std::int64_t contentLength)
{
    QEL_HOTFIX(ReceiveContentLength, contentLength);
    // Nothing is left to receive, so the file is completed here; a later Complete returns early
    // because IsDone is set. The length events below still fire.
    if (contentLength == 0) {
        engine::Log::Info("【下载已经完成】");
        CompleteContent();
    }
    // With 400 bytes on disk and 600 announced the total is 1000, so progress continues from 0.4
    // instead of 0.
    TotalFileLen = DownloadedFileLen + contentLength;
    if (eventTotalLength)
        eventTotalLength(TotalFileLen);
    if (eventContentLength)
        eventContentLength(contentLength);
}

bool HotDownloadHandler::ReceiveData(std::span<const std::byte> data, int dataLength)
{
    if (data.empty() || dataLength <= 0) {
        engine::Log::Info("【下载】下载文件{}，没有获取到数据，下载终止", FileName);
        return false;
    }
    // The smaller length wins, so a dataLength larger than the span cannot read past its end.
    const auto length = std::min(data.size(), static_cast<std::size_t>(dataLength));
    fs.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(length));
    if (!fs) {
        Fail(fmt::format("cannot write to '{}'", m_TempFilePath));
        return false;
    }
    DownloadedFileLen += static_cast<std::int64_t>(length);
    // While no length has been announced the total is 0, and the check avoids dividing by it.
    if (eventProgress && TotalFileLen > 0)
        eventProgress(static_cast<float>(DownloadedFileLen) / static_cast<float>(TotalFileLen));
    return true;
}

void HotDownloadHandler::CompleteContent()
{
    QEL_HOTFIX(CompleteContent);
    if (IsDone)
        return;
    // Closing writes out buffered bytes and releases the file, which some platforms require before
    // a rename.
    CloseFile();
    std::error_code error;
    if (files::exists(m_TempFilePath)) {
        // A missing old file is no error for remove, and rename sets error anew, so the check
        // below concerns the move alone.
        files::remove(m_SavePath, error);
        files::rename(m_TempFilePath, m_SavePath, error);
        if (error)
            engine::Log::Error("【下载失败】下载文件{}时失败: cannot move '{}' to '{}': {}", FileName, m_TempFilePath,
                               m_SavePath, error.message());
    } else {
        engine::Log::Info("【下载失败】下载文件{}时失败", FileName);
    }
    // Set before the callback, so that a CompleteContent called from inside it returns at once.
    IsDone = true;
    if (eventComplete)
        eventComplete(m_SavePath);
}

void HotDownloadHandler::StartDownload(std::string url)
{
    QEL_HOTFIX(StartDownload, url);
    if (request_ || ended_)
        throw std::logic_error(fmt::format("HotDownloadHandler '{}': serves one download; make a new one", m_SavePath));
    engine::WebRequest request = engine::WebRequest::Get(std::move(url));
    if (DownloadedFileLen > 0)
        request.SetRange(DownloadedFileLen);
    request.SetIdleTimeout(IdleTimeoutSeconds).SetDownloadHandler(shared_from_this());
    request_ = request;
    // The handler hears the outcome in Complete.
    request.Send([](const engine::WebResult&) {});
}

void HotDownloadHandler::Close()
{
    QEL_HOTFIX(Close);
    // Set before Abort, so that a Complete arriving because of it returns without reporting a
    // failure.
    ended_ = true;
    if (request_)
        request_->Abort();
    CloseFile();
}

void HotDownloadHandler::ErrorDispose()
{
    QEL_HOTFIX(ErrorDispose);
    Close();
    std::error_code error;
    // Close has released the file by now, and the error_code overload keeps a failed delete from
    // throwing.
    files::remove(m_TempFilePath, error);
}

void HotDownloadHandler::ReceiveHead(const engine::WebResponseHead& head)
{
    // The reason is only stored here: ReceiveData then declines the body, keeping an error page
    // out of the partial file, and Complete reports it.
    if (head.statusCode < 200 || head.statusCode >= 300) {
        refused_ = fmt::format("HTTP {}", head.statusCode);
        return;
    }
    // Only a 206 answer may be appended; a full answer after 400 kept bytes would put the file's
    // beginning in it twice.
    if (head.statusCode != HttpPartialContent && DownloadedFileLen > 0) {
        // The server sent the whole file, not the rest: start the file over.
        engine::Log::Warning("【下载】下载文件{}: the server sent the whole file, not the rest; starting over", FileName);
        fs.close();
        fs.open(m_TempFilePath, std::ios::binary | std::ios::trunc);
        DownloadedFileLen = 0;
    }
    if (head.contentLength >= 0)
        ReceiveContentLength(head.contentLength);
}

bool HotDownloadHandler::ReceiveData(std::span<const std::byte> chunk)
{
    if (refused_ || ended_ || IsDone)
        return false;
    const auto length = static_cast<int>(std::min<std::size_t>(chunk.size(), static_cast<std::size_t>(INT32_MAX)));
    return ReceiveData(chunk, length);
}

void HotDownloadHandler::Complete(const engine::WebResult& result)
{
    // Request and handler hold each other while a download runs. Dropping the request before the
    // early return lets both be freed on each path.
    request_.reset();
    if (IsDone || ended_)
        return;
    if (result.Succeeded() && !refused_) {
        CompleteContent();
        return;
    }
    Fail(refused_ ? *refused_ : result.Describe());
}

void HotDownloadHandler::CloseFile()
{
    if (fs.is_open())
        fs.close();
}

void HotDownloadHandler::Fail(const std::string& what)
{
    // Closing writes out what was buffered, so the next attempt can continue from those bytes.
    CloseFile();
    ended_ = true;
    const std::string text = fmt::format("download of '{}' failed: {}; {} bytes are kept in '{}'", m_SavePath, what,
                                         DownloadedFileLen, m_TempFilePath);
    engine::Log::Error(text);
    if (eventFailed)
        eventFailed(text);
}

} // namespace qel
