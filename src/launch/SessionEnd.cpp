/*
 * Tells the host how a session ended and quits the process with a matching status. Report drives
 * it: ExitStatus maps the record's type, Line renders the record as JSON, output delivers that
 * line, and the quit request comes last.
 */
#include "launch/SessionEnd.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "launch/SessionSecrets.h"

namespace qel {

void SessionEnd::WriteToStandardOutput(std::string_view line)
{
    // Flushed at once so that the line is out before Report goes on to quit.
    std::cout << line << '\n' << std::flush;
}

SessionEnd::Output SessionEnd::output = WriteToStandardOutput;

std::string SessionEnd::Line(const SendData& record)
{
    // data starts as null and stays so without a message, so the member is present in every line.
    nlohmann::ordered_json line = {{"type", record.type}, {"id", record.id}, {"data", nullptr}};
    // The platform's message as it wrote it, except for the session's secrets, should it echo them.
    if (record.data)
        line["data"] = SessionSecrets::Mask(*record.data);
    // dump escapes line breaks inside strings, so the record stays on one line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int SessionEnd::ExitStatus(const SendData& record)
{
    switch (record.type) {
    case 0:
        return ForcedEnd;
    case 1:
        return NormalEnd;
    case 3:
        return TokenRefused;
    case 4:
        return PlatformError;
    default:
        return UnknownEnd;
    }
}

void SessionEnd::Report(const SendData& record)
{
    const int status = ExitStatus(record);
    // An unknown type is logged, yet the record is still delivered and the process still quits.
    if (status == UnknownEnd)
        engine::Log::Error("the session-end record has type {}, which no end has", record.type);
    if (output)
        output(Line(record));
    else
        engine::Log::Error("no output is set for the session-end record; the host does not get: {}", Line(record));
    engine::Application::Quit(status);
}

} // namespace qel
