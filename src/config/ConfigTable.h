// The base of every configuration table, so that a table set can hand all its tables by name to
// the records that refer to other tables. Tables are built on the main thread and read there.
#pragma once

#include "config/TableRecord.h"

namespace qel {

class ConfigTable {
public:
    virtual ~ConfigTable() = default;

    virtual void Resolve(const TableDirectory& tables) = 0;
    virtual void TranslateText(const TextTranslator& translator) = 0;

protected:
    ConfigTable() = default;
    ConfigTable(const ConfigTable&) = default;
    ConfigTable& operator=(const ConfigTable&) = default;
};

} // namespace qel
