// A configuration table of one record type, read whole from a byte buffer: the records in file
// order and a map from each record's key field to it. The preload list and the language tables
// are both of this kind. The table keeps the file's bytes; the records' texts view them, the
// records live in one block that never moves once read, and the map keys are views of the
// records' own key fields, so that a row is read without a call to the heap. A text kept past the
// table's life must be copied. Built and read on the main thread; whoever builds it owns it (it
// moves, and is never copied).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/unordered/unordered_flat_map.hpp>

#include "config/ByteBuffer.h"
#include "config/ByteBufferError.h"
#include "config/ConfigTable.h"
#include "config/RecordFields.h"
#include "config/TableKeyNotFound.h"
#include "config/TableReadError.h"
#include "config/TextKeyHash.h"

namespace qel {

template <class Record, TextField Record::*KeyField>
class KeyedTable : public ConfigTable {
public:
    using RecordType = Record;
    using DataMapType = boost::unordered_flat_map<std::string_view, Record*, TextKeyHash>;

    KeyedTable(KeyedTable&&) noexcept = default;
    KeyedTable& operator=(KeyedTable&&) noexcept = default;

    const DataMapType& DataMap() const { return _dataMap; }
    const std::vector<Record>& DataList() const { return _dataList; }

    // Throws TableKeyNotFound for an absent key.
    Record& Get(std::string_view key) const
    {
        Record* record = GetOrDefault(key);
        if (!record)
            throw TableKeyNotFound(name_, std::string(key));
        return *record;
    }
    Record& operator[](std::string_view key) const { return Get(key); }
    // None for an absent key.
    Record* GetOrDefault(std::string_view key) const
    {
        auto it = _dataMap.find(key);
        return it == _dataMap.end() ? nullptr : it->second;
    }

    void Resolve(const TableDirectory& tables) override
    {
        for (auto& record : _dataList)
            record.Resolve(tables);
    }
    void TranslateText(const TextTranslator& translator) override
    {
        for (auto& record : _dataList)
            record.TranslateText(translator);
    }

protected:
    // Takes the buffer and reads, from its position, a record count, then that many records; a
    // count of zero or less is an empty table. Bytes after the last record are left unread.
    KeyedTable(std::string name, ByteBuffer&& bytes) : name_(std::move(name)), bytes_(std::move(bytes))
    {
        ByteBuffer& buffer = bytes_;
        const std::int32_t count = Guarded(std::nullopt, [&] { return buffer.ReadSize(); });
        if (count <= 0)
            return;
        // Every field takes at least its length byte, so no more records than that can be read
        // (one more is room for the record whose read fails).
        const std::size_t fits = buffer.Remaining() / std::max<std::size_t>(1, RecordFieldCount<Record>);
        const std::size_t capacity = std::min(static_cast<std::size_t>(count), fits + 1);
        _dataList.reserve(capacity);
        std::vector<std::size_t> starts;
        starts.reserve(capacity);
        _dataMap.reserve(capacity);
        try {
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
                starts.push_back(buffer.Position());
                Guarded(i, [&] { _dataList.emplace_back(buffer); });
                if (_dataList.size() % MapBatch == 0)
                    MapKeys(starts, _dataList.size() - MapBatch);
            }
        } catch (const TableReadError&) {
            // A key repeated before the fault is the first thing wrong in the file.
            MapKeys(starts, _dataList.size() / MapBatch * MapBatch);
            throw;
        }
        MapKeys(starts, _dataList.size() / MapBatch * MapBatch);
    }

private:
    // Keys are mapped a batch of records at a time: the batch's keys are still in the cache, and
    // its lookups overlap in memory, where one after each record would wait on each.
    static constexpr std::size_t MapBatch = 32;

    // Maps the keys of the records from first on to them, in file order. A key seen before fails
    // at the record that repeats it (starts: where each record begins).
    void MapKeys(const std::vector<std::size_t>& starts, std::size_t first)
    {
        for (std::size_t i = first; i < _dataList.size(); ++i) {
            const TextField key = _dataList[i].*KeyField;
            if (!_dataMap.emplace(key, &_dataList[i]).second)
                throw TableReadError(name_, i, starts[i], "duplicate key \"" + std::string(key) + "\"");
        }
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
    // The file, which the records' texts view.
    ByteBuffer bytes_;
    std::vector<Record> _dataList;
    DataMapType _dataMap;
};

} // namespace qel
