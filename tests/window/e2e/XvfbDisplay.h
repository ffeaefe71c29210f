// A virtual X display for the window tests: starts Xvfb on a display number it picks itself
// (-displayfd), points DISPLAY at it, and stops it at the end. Throws naming Xvfb when it is not
// installed (scripts/setup.sh installs it) or does not come up in time.
#pragma once

#include <sys/types.h>

#include <string>

namespace qel::window::test {

class XvfbDisplay {
public:
    XvfbDisplay(int width, int height);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N"
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace qel::window::test
