// How a finished session is reported to the host: the session-end record written as one JSON
// line ({"type":..,"id":..,"data":..}) through Output, and the process exit status that says how
// the run ended. The receiving scene reports when it finds the record; the statuses of the
// other ways out (a warning's countdown, a started installer) are here too, so that one table
// holds them all. Static; main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "launch/SendData.h"

namespace qel {

class SessionEnd {
public:
    SessionEnd() = delete;

    // Exit statuses (0 to 2 are the player's own: normal end, could not run, bad command line).
    static constexpr int NormalEnd = 0;
    static constexpr int ForcedEnd = 3;
    static constexpr int TokenRefused = 4;
    static constexpr int PlatformError = 5;
    static constexpr int WarningQuit = 6;
    static constexpr int InstallerStarted = 7;
    // A record of a type no end has.
    static constexpr int UnknownEnd = 1;

    // Where the record line goes (without its line feed); standard output unless the player or a
    // test points it elsewhere.
    using Output = std::function<void(std::string_view line)>;
    static Output output;

    // The record as one compact JSON object; "data" is null when the record has none, and has the
    // session's key and token masked (SessionSecrets) when it holds them.
    static std::string Line(const SendData& record);
    static int ExitStatus(const SendData& record);
    // Writes the line and quits the run with the record's status.
    static void Report(const SendData& record);

private:
    friend class SessionState;
    // Where output points at first.
    static void WriteToStandardOutput(std::string_view line);
};

} // namespace qel
