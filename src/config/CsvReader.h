// Reads CSV text row by row: fields separated by commas, rows by LF or CRLF, fields in double
// quotes may hold commas, line breaks and doubled quotes. The text must be UTF-8; a leading byte
// order mark is skipped. Used by qel-table; any thread, one reader per text.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct CsvRow {
    // The line on which the row starts, counted from 1.
    std::size_t line = 0;
    std::vector<std::string> fields;
};

class CsvError : public std::runtime_error {
public:
    CsvError(std::size_t line, const std::string& reason);

    std::size_t Line() const { return line_; }

private:
    std::size_t line_;
};

class CsvReader {
public:
    // Throws CsvError when the text is not UTF-8.
    explicit CsvReader(std::string_view text);

    // The next row, or none at the end; empty lines are skipped.
    std::optional<CsvRow> Next();
    static std::vector<CsvRow> ReadAll(std::string_view text);

private:
    std::string ReadQuoted();
    std::string ReadPlain();
    bool AtRowEnd() const;
    void SkipRowEnd();

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
};

} // namespace qel
