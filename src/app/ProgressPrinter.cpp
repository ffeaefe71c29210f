/*
 * Reduces a stream of progress values to few updates: each value is clamped to 0..1 and cut down
 * to a whole step, and output follows only when the bar's width changes or the tenth rises.
 */
#include "app/ProgressPrinter.h"

#include <algorithm>
#include <string>

#include <unistd.h>

#include "engine/Log.h"
#include "ui/PercentLabel.h"

namespace qel {

namespace {
constexpr int BarWidth = 30;
}

ProgressPrinter::ProgressPrinter(std::FILE* out) : out_(out), terminal_(::isatty(::fileno(out)) == 1) {}

void ProgressPrinter::Show(float progress)
{
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    if (terminal_) {
        const int width = static_cast<int>(clamped * BarWidth);
        if (width == lastWidth_)
            return;
        lastWidth_ = width;
        const std::string bar = std::string(width, '#') + std::string(BarWidth - width, '-');
        // The log's status line, so that log lines written meanwhile land above the bar.
        engine::Log::SetConsoleStatus(width == BarWidth ? std::string() : "[" + bar + "] " + PercentLabel(progress));
        return;
    }
    const int tenth = static_cast<int>(clamped * 10);
    // The last tenth starts at -1, so even 0 prints; after 0.57 (tenth 5), a fall to 0.3 prints
    // nothing.
    if (tenth <= lastTenth_)
        return;
    lastTenth_ = tenth;
    std::fprintf(out_, "loading %s\n", PercentLabel(progress).c_str());
    std::fflush(out_);
}

} // namespace qel
