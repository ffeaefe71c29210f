/*
 * Splits CSV text into rows with one cursor and one line counter that the steps share. The
 * constructor checks the encoding of the whole text; Next then skips blank lines and picks the
 * quoted or plain reader by a field's first character. Both readers stop at a comma, a row end or
 * the end of the text, and Next steps over that separator. The text is viewed, not copied, so it
 * must outlive the reader.
 */
#include "config/CsvReader.h"

#include <utf8cpp/utf8.h>

namespace qel {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::size_t LineOfOffset(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}

// Checks before dropping the mark, so a reported byte offset counts the mark's three bytes too.
std::string_view CheckedText(std::string_view text)
{
    const auto invalid = utf8::find_invalid(text.begin(), text.end());
    if (invalid != text.end()) {
        const auto offset = static_cast<std::size_t>(invalid - text.begin());
        throw CsvError(LineOfOffset(text, offset), "the text is not UTF-8 (byte " + std::to_string(offset) + ")");
    }
    return text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text;
}

} // namespace

CsvError::CsvError(std::size_t line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line)
{
}

CsvReader::CsvReader(std::string_view text) : text_(CheckedText(text)) {}

std::vector<CsvRow> CsvReader::ReadAll(std::string_view text)
{
    CsvReader reader(text);
    std::vector<CsvRow> rows;
    while (auto row = reader.Next())
        rows.push_back(std::move(*row));
    return rows;
}

std::optional<CsvRow> CsvReader::Next()
{
    while (position_ < text_.size() && AtRowEnd())
        SkipRowEnd();
    if (position_ >= text_.size())
        return std::nullopt;
    // Taken before the fields are read, because line breaks inside a quoted field move line_ on.
    CsvRow row{line_, {}};
    for (;;) {
        // The end of the text counts as an empty plain field, so "a," gives two fields, the second
        // empty.
        row.fields.push_back(position_ < text_.size() && text_[position_] == '"' ? ReadQuoted() : ReadPlain());
        if (position_ >= text_.size() || AtRowEnd())
            break;
        ++position_; // the comma
    }
    if (position_ < text_.size())
        SkipRowEnd();
    return row;
}

bool CsvReader::AtRowEnd() const
{
    // Needs position_ inside the text. A lone '\r' is no row end and stays in its field.
    return text_[position_] == '\n' || text_.substr(position_).starts_with("\r\n");
}

void CsvReader::SkipRowEnd()
{
    position_ += text_[position_] == '\r' ? 2 : 1;
    ++line_;
}

std::string CsvReader::ReadPlain()
{
    std::string field;
    while (position_ < text_.size() && text_[position_] != ',' && !AtRowEnd()) {
        if (text_[position_] == '"')
            throw CsvError(line_, "a quote inside an unquoted field; quote the whole field and double the quote");
        field += text_[position_++];
    }
    return field;
}

std::string CsvReader::ReadQuoted()
{
    // An unclosed quote runs to the end of the text, so the error names the line where it opened.
    const std::size_t openedOn = line_;
    ++position_; // the opening quote
    std::string field;
    for (;;) {
        if (position_ >= text_.size())
            throw CsvError(openedOn, "a quoted field is not closed");
        const char c = text_[position_++];
        if (c == '"') {
            // A doubled quote is one literal quote: "a""b" in the file reads as a"b.
            if (position_ < text_.size() && text_[position_] == '"') {
                field += '"';
                ++position_;
                continue;
            }
            break;
        }
        line_ += c == '\n' ? 1 : 0;
        field += c;
    }
    if (position_ < text_.size() && text_[position_] != ',' && !AtRowEnd())
        throw CsvError(line_, "text after the closing quote of a field");
    return field;
}

} // namespace qel
