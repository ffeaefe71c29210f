// The start-up progress on standard error: a bar redrawn in place on a terminal, a plain line at
// every tenth of the way otherwise (a log file or a pipe gets no carriage returns). Main thread.
#pragma once

#include <cstdio>

namespace qel {

class ProgressPrinter {
public:
    explicit ProgressPrinter(std::FILE* out);

    void Show(float progress);

private:
    std::FILE* out_;
    bool terminal_;
    int lastTenth_ = -1;
    int lastWidth_ = -1;
};

} // namespace qel
