// The command line the process was started with, program first, as the kernel keeps it. Read on
// demand by the script host, which hands it to the content's Main:Init. Any thread.
#pragma once

#include <string>
#include <vector>

namespace qel {

class ProcessArguments {
public:
    ProcessArguments() = delete;

    // Throws std::runtime_error when the command line cannot be read.
    static std::vector<std::string> Read();
};

} // namespace qel
