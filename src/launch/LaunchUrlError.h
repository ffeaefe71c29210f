// Why a launch URL could not start a session. Carries the exact error line the player logs and
// the text the warning display shows the learner (after which the player quits), besides a
// description for developers. Never holds a secret value.
#pragma once

#include <stdexcept>
#include <string>

namespace qel {

enum class LaunchUrlFailure {
    NoArgument,  // the process was given no URL
    NoQuery,     // no "?" in the URL
    TooFewPairs, // fewer than two "&"-separated pairs
    MissingData, // "id", "module", "type" or "params" missing or unusable
};

class LaunchUrlError : public std::runtime_error {
public:
    LaunchUrlError(LaunchUrlFailure failure, const std::string& detail);

    LaunchUrlFailure Failure() const { return failure_; }
    // The error line for the log, as the player writes it.
    std::string_view LogText() const;
    // What the warning display shows.
    std::string_view WarningText() const;

private:
    LaunchUrlFailure failure_;
};

} // namespace qel
