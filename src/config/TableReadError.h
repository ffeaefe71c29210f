// A table file that does not read: cut short, a length past the end, or a key given twice. Says
// which table, which record (counted from 0; none when the record count itself failed) and at
// which byte of the file.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace qel {

class TableReadError : public std::runtime_error {
public:
    TableReadError(std::string table, std::optional<std::size_t> recordIndex, std::size_t offset, std::string reason);

    const std::string& Table() const { return table_; }
    std::optional<std::size_t> RecordIndex() const { return recordIndex_; }
    std::size_t Offset() const { return offset_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string table_;
    std::optional<std::size_t> recordIndex_;
    std::size_t offset_;
    std::string reason_;
};

} // namespace qel
