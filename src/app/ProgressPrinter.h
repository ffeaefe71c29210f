// The start-up progress on standard error: on a terminal a bar redrawn in place under the log's
// lines (the log's console status line, removed once loading is complete), otherwise a plain line
// at every tenth of the way (a log file or a pipe gets no carriage returns). Main thread.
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
