// A stage of the start-up sequence that cannot run: what is missing or failed, and in which stage.
#pragma once

#include <stdexcept>
#include <string>

namespace qel {

class StartupError : public std::runtime_error {
public:
    StartupError(const std::string& stage, const std::string& problem) : std::runtime_error(stage + ": " + problem) {}
};

} // namespace qel
