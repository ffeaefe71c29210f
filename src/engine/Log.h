// The player's log: three levels, written to standard error and, once a data folder is known,
// to "<data-dir>/output_log.txt". Safe to call from any thread (the packet readers log from
// theirs). Callers mask secrets before logging; a line filter can mask what callers cannot know.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace qel::engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;
    using LineFilter = std::function<std::string(std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class A0, class... A>
    static void Info(fmt::format_string<A0, A...> f, A0&& a0, A&&... a)
    {
        Write(LogLevel::Info, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }
    template <class A0, class... A>
    static void Warning(fmt::format_string<A0, A...> f, A0&& a0, A&&... a)
    {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }
    template <class A0, class... A>
    static void Error(fmt::format_string<A0, A...> f, A0&& a0, A&&... a)
    {
        Write(LogLevel::Error, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }

    // Starts a fresh log file (truncating an old one); throws when it cannot be created.
    static void OpenFile(const std::filesystem::path& file);
    static void CloseFile();
    // The file being written, empty when none.
    static std::filesystem::path FilePath();
    // Whether lines also go to standard error (on by default; tests may turn it off).
    static void SetConsole(bool on);

    // Every line passes the filter before it is written anywhere, listeners included; none by
    // default. Called under the log's lock: the filter must not log.
    static void SetLineFilter(LineFilter filter);
    // A status line kept under the console's log lines (a progress bar on a terminal): drawn in
    // place, cleared before each log line and drawn again after it. Empty removes it.
    static void SetConsoleStatus(std::string status);

    // Listeners see every line after it is written; the id removes it again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Keeps a listener for the lifetime of a scope (tests, and scripts that capture the log).
class ScopedLogListener {
public:
    explicit ScopedLogListener(Log::Listener listener) : id_(Log::AddListener(std::move(listener))) {}
    ~ScopedLogListener() { Log::RemoveListener(id_); }
    ScopedLogListener(const ScopedLogListener&) = delete;
    ScopedLogListener& operator=(const ScopedLogListener&) = delete;

private:
    int id_;
};

} // namespace qel::engine
