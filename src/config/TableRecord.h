// The base of every table record: a per-type id, a step that resolves references to rows of
// other tables, a step that translates text fields, and a debug text. A record belongs to its
// table; everything runs on the main thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qel {

class ConfigTable;

// The loaded tables by name, valid for the duration of a Resolve call.
using TableDirectory = std::map<std::string, const ConfigTable*, std::less<>>;
// Gives the text to show for a translatable field, from its key and its text as stored.
using TextTranslator = std::function<std::string(std::string_view key, std::string_view text)>;

class TableRecord {
public:
    virtual ~TableRecord() = default;

    virtual int GetTypeId() const = 0;
    virtual void Resolve(const TableDirectory& tables) = 0;
    virtual void TranslateText(const TextTranslator& translator) = 0;
    virtual std::string ToString() const = 0;

protected:
    TableRecord() = default;
    TableRecord(const TableRecord&) = default;
    TableRecord& operator=(const TableRecord&) = default;
};

} // namespace qel
