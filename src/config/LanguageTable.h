// A language table: one LanguageItem per text key, keyed by Key; the localisation merges the
// tables of every package into its own map. Built from the bytes of one table file; main thread.
#pragma once

#include "config/KeyedTable.h"
#include "config/LanguageItem.h"

namespace qel {

class LanguageTable final : public KeyedTable<LanguageItem, &LanguageItem::Key> {
public:
    static constexpr std::string_view TableName = "LanguageTable";

    explicit LanguageTable(ByteBuffer&& buffer) : KeyedTable(std::string(TableName), std::move(buffer)) {}
};

} // namespace qel
