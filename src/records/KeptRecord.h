// The copy of a score record kept in "<data-dir>/Records/" from its first sending until the
// platform accepts it, so that a record lost to the network can be recovered and sent by hand.
// One file per record, named from the record id and written atomically; it holds the body exactly
// as sent, where it went and when, never the access token or the signing key. Owned by the
// PutRecord that sends the record; main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qel {

class KeptRecord {
public:
    static constexpr std::string_view FolderName = "Records";

    KeptRecord(std::string recordId, std::string method, std::string url, std::string route, std::string body,
               std::int64_t time);

    // recordId as a file name: letters, digits, '-' and '_' as they are, every other byte as '%'
    // and two uppercase hexadecimal digits, then ".json". Throws RecordsError for an empty id.
    static std::string FileNameFor(std::string_view recordId);

    // The file's text: a JSON object with "recordId", "method", "url", "route", "time", "body".
    std::string Text() const;

    // Writes the file into the current run's data folder (created when missing). Throws
    // RecordsError naming the file and the reason, or the missing data folder.
    void Write();
    // Removes the written file; a failure is logged (the record itself was accepted).
    void Remove();
    // Where the file was written; empty until then.
    const std::filesystem::path& File() const { return file_; }

private:
    std::string recordId_;
    std::string method_;
    std::string url_;
    std::string route_;
    std::string body_;
    std::int64_t time_;
    std::filesystem::path file_;
};

} // namespace qel
