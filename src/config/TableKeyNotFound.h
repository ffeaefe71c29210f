// Asked a table for a key it does not hold. Thrown by the tables' Get and indexer; callers that
// expect absent keys use GetOrDefault instead.
#pragma once

#include <stdexcept>
#include <string>

namespace qel {

class TableKeyNotFound : public std::out_of_range {
public:
    TableKeyNotFound(const std::string& table, const std::string& key)
        : std::out_of_range("table " + table + " has no key \"" + key + "\""), key_(key)
    {
    }

    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

} // namespace qel
