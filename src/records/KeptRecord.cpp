/*
 * Keeps one score record as a JSON file named after its record id. Write creates the file and
 * remembers its path in file_, and Remove deletes that path once the copy is no longer needed. As
 * the name depends on the id alone, writing the same id again replaces the earlier copy.
 */
#include "records/KeptRecord.h"

#include <exception>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "records/RecordsError.h"

namespace qel {
namespace {

bool KeptAsIs(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

KeptRecord::KeptRecord(std::string recordId, std::string method, std::string url, std::string route, std::string body,
                       std::int64_t time)
    : recordId_(std::move(recordId)), method_(std::move(method)), url_(std::move(url)), route_(std::move(route)),
      body_(std::move(body)), time_(time)
{
}

// Bytes outside letters, digits, "-" and "_" become % and two hexadecimal digits: "a/1" gives
// "a%2F1.json", so an id cannot lead into another folder. The percent sign is escaped too, which
// keeps different ids from giving the same name.
std::string KeptRecord::FileNameFor(std::string_view recordId)
{
    if (recordId.empty())
        throw RecordsError("a score record without record id cannot be kept: its file would have no name");
    std::string name;
    for (const char c : recordId) {
        const auto byte = static_cast<unsigned char>(c);
        if (KeptAsIs(byte))
            name += c;
        else
            name += fmt::format("%{:02X}", byte);
    }
    return name + ".json";
}

std::string KeptRecord::Text() const
{
    const nlohmann::ordered_json text{{"recordId", recordId_}, {"method", method_}, {"url", url_},
                                      {"route", route_},       {"time", time_},     {"body", body_}};
    // With the replace handler, invalid UTF-8 becomes the replacement character; the default
    // handler would throw and the record would not be kept.
    return text.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void KeptRecord::Write()
{
    const std::string dataDir = engine::Application::get_persistentDataPath();
    if (dataDir.empty())
        throw RecordsError("the score record cannot be kept: this run has no data folder");
    const std::filesystem::path folder = std::filesystem::path(dataDir) / FolderName;
    const std::filesystem::path file = folder / FileNameFor(recordId_);
    try {
        std::filesystem::create_directories(folder);
        engine::WriteFileAtomically(file, Text());
    } catch (const std::exception& e) {
        throw RecordsError(fmt::format("the score record cannot be kept in {}: {}", file.string(), e.what()));
    }
    // Set only after the write succeeded, so Remove does nothing for a record that never reached
    // the disk.
    file_ = file;
}

void KeptRecord::Remove()
{
    if (file_.empty())
        return;
    std::error_code error;
    // A file that is already gone returns false without an error and is not logged.
    if (!std::filesystem::remove(file_, error) && error)
        engine::Log::Error("the accepted score record's copy {} could not be removed: {}", file_.string(), error.message());
    file_.clear();
}

} // namespace qel
