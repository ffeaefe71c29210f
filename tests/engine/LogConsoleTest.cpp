// The log's console with a status line (the start-up progress bar on a terminal): every log
// line lands on a line of its own above the status, which is drawn again after it; a line
// filter masks what the callers could not.
#include <cstdio>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Log.h"

using namespace qel::engine;

namespace {

// Standard error sent to a temporary file for the life of the capture.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        Restore();
        std::fclose(file_);
    }
    std::string Take()
    {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            text.push_back(static_cast<char>(c));
        return text;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_;
};

constexpr std::string_view Clear = "\r\033[K";

TEST(LogConsole, LinesLandAboveTheStatusLine)
{
    Log::SetConsole(true);
    StderrCapture capture;
    Log::SetConsoleStatus("[##--] 45.0%");
    Log::Info("while loading");
    Log::SetConsoleStatus("[###-] 60.0%");
    Log::SetConsoleStatus("");
    Log::Info("after loading");
    const std::string out = capture.Take();

    const std::string bar = std::string(Clear) + "[##--] 45.0%";
    ASSERT_TRUE(out.starts_with(bar + std::string(Clear) + "[")) << out;
    // The line cleared the bar, ended with its own line feed, and the bar came back under it.
    const auto line = out.find("while loading\n");
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_EQ(out.substr(line + 14, 12), "[##--] 45.0%") << out;
    EXPECT_NE(out.find(std::string(Clear) + "[###-] 60.0%" + std::string(Clear) + "["), std::string::npos) << out;
    // Without a status, lines are written as they are.
    EXPECT_TRUE(out.ends_with("] [info] after loading\n")) << out;
}

TEST(LogConsole, TheLineFilterReachesEveryWayOut)
{
    std::string heard;
    ScopedLogListener listener([&heard](LogLevel, std::string_view text) { heard = text; });
    Log::SetLineFilter([](std::string_view text) {
        std::string masked(text);
        if (auto at = masked.find("s3cret"); at != std::string::npos)
            masked.replace(at, 6, "***");
        return masked;
    });
    StderrCapture capture;
    Log::Info("the value s3cret");
    Log::SetLineFilter(nullptr);
    const std::string out = capture.Take();
    EXPECT_EQ(heard, "the value ***");
    EXPECT_NE(out.find("the value ***\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
}

} // namespace
