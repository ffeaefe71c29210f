/*
 * Sends each line through the filter, then to the console, the log file and the listeners, in that
 * order. One LogState holds the sinks, the filter, the status line and the listeners, and its
 * mutex guards every access to them. Write keeps the lock while it prints, so lines from different
 * threads do not mix, and releases it before calling listeners.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace qel::engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    std::filesystem::path filePath;
    bool consoleOn = true;
    Log::LineFilter filter;
    std::string status;
    std::map<int, Log::Listener> listeners;
    int nextListener = 1;

    LogState() { console->set_pattern("[%H:%M:%S.%e] [%l] %v"); }
};

LogState& State()
{
    // Built on first use, which the language makes thread-safe, so logging also works from the
    // initializers of other static objects.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only for a value outside the enumerators, which is then logged as an error.
    return spdlog::level::err;
}

// Goes to standard error like the console sink, which flushes each line.
void WriteStatus(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Returns to the start of the terminal line and erases to its end.
constexpr std::string_view ClearLine = "\r\033[K";

} // namespace

void Log::Write(LogLevel level, std::string_view given)
{
    auto& s = State();
    std::map<int, Listener> listeners;
    // Declared outside the locked block because the listeners get this same filtered text after
    // the lock is gone; the log_msg below also only views it.
    std::string text;
    {
        std::lock_guard lock(s.mutex);
        text = s.filter ? s.filter(given) : std::string(given);
        spdlog::details::log_msg msg(spdlog::source_loc{}, "", ToSpd(level), text);
        if (s.consoleOn) {
            // Clearing, logging and redrawing happen under one lock, so no other log line can land
            // on the status text.
            if (!s.status.empty())
                WriteStatus(ClearLine);
            s.console->log(msg);
            s.console->flush();
            if (!s.status.empty())
                WriteStatus(s.status);
        }
        if (s.file) {
            s.file->log(msg);
            s.file->flush();
        }
        // Works on a copy, so a listener may change the map while the loop runs; one removed
        // meanwhile by another thread can still receive this line.
        listeners = s.listeners;
    }
    // Called outside the lock so that a listener may log or remove itself.
    for (auto& [id, listener] : listeners)
        listener(level, text);
}

void Log::OpenFile(const std::filesystem::path& file)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    try {
        std::filesystem::create_directories(file.parent_path());
        // The sink is assigned only once it has been constructed, so after a failure the previous
        // file and its path stay in use.
        s.file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot open the log file " + file.string() + ": " + e.what());
    }
    s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    s.filePath = file;
}

void Log::CloseFile()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.file.reset();
    s.filePath.clear();
}

std::filesystem::path Log::FilePath()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.filePath;
}

void Log::SetLineFilter(LineFilter filter)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.filter = std::move(filter);
}

void Log::SetConsoleStatus(std::string status)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // While the console is off, a new status is neither drawn nor kept.
    if (!s.consoleOn)
        return;
    // Going from "40%" to empty writes just the clearing sequence; going from empty to empty
    // writes nothing, which keeps escape codes out of redirected output.
    if (!s.status.empty() || !status.empty())
        WriteStatus(std::string(ClearLine) + status);
    s.status = std::move(status);
}

void Log::SetConsole(bool on)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleOn = on;
}

int Log::AddListener(Listener listener)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not handed out again after removal, so a stale id does not
    // remove a newer listener.
    int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

} // namespace qel::engine
