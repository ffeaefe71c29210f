/*
 * Composes the message of a table read failure at construction and keeps its parts beside it, for
 * callers that word their own report.
 */
#include "config/TableReadError.h"

#include <fmt/format.h>

namespace qel {
namespace {

std::string Describe(const std::string& table, std::optional<std::size_t> recordIndex, std::size_t offset,
                     const std::string& reason)
{
    const std::string where = recordIndex ? fmt::format("record {}", *recordIndex) : std::string("record count");
    return fmt::format("table {}, {}, byte {}: {}", table, where, offset, reason);
}

} // namespace

// The base is initialised before the members, so Describe reads table and reason while they still
// hold their text; the moves come after.
TableReadError::TableReadError(std::string table, std::optional<std::size_t> recordIndex, std::size_t offset,
                               std::string reason)
    : std::runtime_error(Describe(table, recordIndex, offset, reason)), table_(std::move(table)),
      recordIndex_(recordIndex), offset_(offset), reason_(std::move(reason))
{
}

} // namespace qel
