// A configuration table of one record type, read whole from a byte buffer: the records in file
// order and a map from each record's key field to it. The preload list and the language tables
// are both of this kind. Built and read on the main thread; whoever builds it owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ByteBuffer.h"
#include "config/ByteBufferError.h"
#include "config/ConfigTable.h"
#include "config/TableKeyNotFound.h"
#include "config/TableReadError.h"

namespace qel {

template <class Record, std::string Record::*KeyField>
class KeyedTable : public ConfigTable {
public:
    using RecordType = Record;
    using DataMapType = std::map<std::string, std::shared_ptr<Record>, std::less<>>;

    const DataMapType& DataMap() const { return _dataMap; }
    const std::vector<std::shared_ptr<Record>>& DataList() const { return _dataList; }

    // Throws TableKeyNotFound for an absent key.
    Record& Get(std::string_view key) const
    {
        auto it = _dataMap.find(key);
        if (it == _dataMap.end())
            throw TableKeyNotFound(name_, std::string(key));
        return *it->second;
    }
    Record& operator[](std::string_view key) const { return Get(key); }
    // Empty for an absent key.
    std::shared_ptr<Record> GetOrDefault(std::string_view key) const
    {
        auto it = _dataMap.find(key);
        return it == _dataMap.end() ? nullptr : it->second;
    }

    void Resolve(const TableDirectory& tables) override
    {
        for (auto& record : _dataList)
            record->Resolve(tables);
    }
    void TranslateText(const TextTranslator& translator) override
    {
        for (auto& record : _dataList)
            record->TranslateText(translator);
    }

protected:
    // Reads a record count, then that many records; a count of zero or less is an empty table.
    // Bytes after the last record are left unread.
    KeyedTable(std::string name, ByteBuffer& buffer) : name_(std::move(name))
    {
        const std::int32_t count = Guarded(std::nullopt, [&] { return buffer.ReadSize(); });
        for (std::int32_t i = 0; i < count; ++i)
            Add(static_cast<std::size_t>(i), buffer);
    }

private:
    void Add(std::size_t index, ByteBuffer& buffer)
    {
        const std::size_t start = buffer.Position();
        auto record = Guarded(index, [&] { return std::make_shared<Record>(buffer); });
        const std::string& key = (*record).*KeyField;
        if (!_dataMap.emplace(key, record).second)
            throw TableReadError(name_, index, start, "duplicate key \"" + key + "\"");
        _dataList.push_back(std::move(record));
    }

    // Runs a read, naming this table and the record in any failure.
    template <class Read>
    auto Guarded(std::optional<std::size_t> index, Read read) const
    {
        try {
            return read();
        } catch (const ByteBufferError& e) {
            throw TableReadError(name_, index, e.Offset(), e.what());
        }
    }

    std::string name_;
    std::vector<std::shared_ptr<Record>> _dataList;
    DataMapType _dataMap;
};

} // namespace qel
