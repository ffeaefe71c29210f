// What differs between the update of the main package (run by the patch machine) and that of
// every other package (run by the start-up sequence): time-outs, downloader settings, the log line
// of a found version, the log level of a failure, and how often a failed step is tried again
// inside the step. Plain values; MainPackage() and SubPackage() give the two rule sets in use.
#pragma once

#include <string>

#include "engine/Log.h"

namespace qel {

struct PackageUpdateRules {
    double versionTimeoutSeconds = 60;
    double manifestTimeoutSeconds = 60;
    double downloadTimeoutSeconds = 60; // a file's request fails when no data arrives for this long
    int downloadingMaxNum = 10;         // files downloading at once
    int failedTryAgain = 3;             // the downloader's own retries of a failed file
    // How many times a failed step is tried again before it reports its failure.
    int stepRetries = 0;
    std::string versionFoundLine;       // logged with the version appended
    engine::LogLevel versionFailureLevel = engine::LogLevel::Error;
    engine::LogLevel manifestFailureLevel = engine::LogLevel::Error;

    // The main package: each step is tried once; the patch machine goes again without limit.
    static PackageUpdateRules MainPackage();
    // Every other package: a manifest within 20 s, and a failed step tried again up to 3 times.
    static PackageUpdateRules SubPackage();
};

} // namespace qel
