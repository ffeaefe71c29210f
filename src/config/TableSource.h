// The rows of a table as its author wrote them, in CSV (a header row of field names, then one row
// per record) or JSON (an array of objects keyed by field names), brought to one form: JSON
// objects, each labelled with where it stands in the source for error messages. Used by qel-table.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

struct SourceRow {
    // "line N" of a CSV file, "row N" (from 0) of a JSON array.
    std::string where;
    nlohmann::ordered_json fields;
};

// A source that does not give a table; the message says where.
class TableSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TableSource {
public:
    // CSV values are all strings; a row with more or fewer fields than the header is an error.
    static std::vector<SourceRow> FromCsv(std::string_view text);
    static std::vector<SourceRow> FromJson(std::string_view text);
};

} // namespace qel
