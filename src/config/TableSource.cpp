/*
 * Parses CSV or JSON text into labelled rows of one shape, so that later steps need not know the
 * source format. Parse errors of either format are rethrown as TableSourceError, which leaves the
 * caller one type to catch.
 */
#include "config/TableSource.h"

#include <set>

#include <fmt/format.h>

#include "config/CsvReader.h"

namespace qel {
namespace {

// Refuses a repeated column name, because RowOfCsv stores values by name and the later column
// would overwrite the earlier one.
std::vector<std::string> HeaderNames(const CsvRow& header)
{
    std::set<std::string, std::less<>> seen;
    for (const auto& name : header.fields)
        if (!seen.insert(name).second)
            throw TableSourceError(fmt::format("line {}: column \"{}\" appears twice", header.line, name));
    return header.fields;
}

SourceRow RowOfCsv(const std::vector<std::string>& names, const CsvRow& row)
{
    // Equal counts keep both indexes in the loop below within range; a short row is refused, not
    // padded.
    if (row.fields.size() != names.size())
        throw TableSourceError(fmt::format("line {}: {} fields where the header has {}", row.line, row.fields.size(),
                                           names.size()));
    SourceRow source{fmt::format("line {}", row.line), nlohmann::ordered_json::object()};
    for (std::size_t i = 0; i < names.size(); ++i)
        source.fields[names[i]] = row.fields[i];
    return source;
}

} // namespace

std::vector<SourceRow> TableSource::FromCsv(std::string_view text)
{
    std::vector<CsvRow> rows;
    try {
        rows = CsvReader::ReadAll(text);
    } catch (const CsvError& e) {
        throw TableSourceError(e.what());
    }
    // front() below needs a row. A header alone passes and gives an empty list of records.
    if (rows.empty())
        throw TableSourceError("the CSV text has no header row");
    const auto names = HeaderNames(rows.front());
    std::vector<SourceRow> sources;
    for (std::size_t i = 1; i < rows.size(); ++i)
        sources.push_back(RowOfCsv(names, rows[i]));
    return sources;
}

std::vector<SourceRow> TableSource::FromJson(std::string_view text)
{
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw TableSourceError(e.what());
    }
    if (!document.is_array())
        throw TableSourceError("the JSON text is not an array of records");
    std::vector<SourceRow> sources;
    for (std::size_t i = 0; i < document.size(); ++i) {
        if (!document[i].is_object())
            throw TableSourceError(fmt::format("row {}: not an object", i));
        // Moves the object out of the document, which is discarded on return, so large rows are
        // not copied.
        sources.push_back({fmt::format("row {}", i), std::move(document[i])});
    }
    return sources;
}

} // namespace qel
