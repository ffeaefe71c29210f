// Converts records to and from JSON objects keyed by their field names, and builds a table's
// bytes from source rows; qel-table's build and dump. A list field is a JSON array of strings, or
// one string whose elements are separated by "|". Any thread; nothing is shared.
#pragma once

#include <string>
#include <vector>

#include <boost/mp11.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/ByteBuffer.h"
#include "config/RecordFields.h"
#include "config/TableReadError.h"
#include "config/TableSource.h"

namespace qel {

// Both throw TableSourceError with the reason alone; the caller adds the row and field.
void FieldFromJson(const nlohmann::ordered_json& value, TextField& field);
void FieldFromJson(const nlohmann::ordered_json& value, TextListField& field);
nlohmann::ordered_json FieldToJson(TextField field);
nlohmann::ordered_json FieldToJson(const TextListField& field);

template <class Record>
std::string FieldNames()
{
    std::string names;
    boost::mp11::mp_for_each<RecordFieldList<Record>>([&](auto field) {
        names += names.empty() ? "" : ", ";
        names += field.name;
    });
    return names;
}

// A field the row leaves out stays empty; a name that is no field of the record is an error. The
// record views the row's texts.
template <class Record>
Record RecordFromJson(const SourceRow& row)
{
    Record record;
    for (const auto& item : row.fields.items()) {
        bool known = false;
        boost::mp11::mp_for_each<RecordFieldList<Record>>([&](auto field) {
            if (item.key() != field.name)
                return;
            known = true;
            try {
                FieldFromJson(item.value(), record.*field.pointer);
            } catch (const TableSourceError& e) {
                throw TableSourceError(fmt::format("{}, field \"{}\": {}", row.where, item.key(), e.what()));
            }
        });
        if (!known)
            throw TableSourceError(fmt::format("{}: \"{}\" is not a field; the fields are {}", row.where, item.key(),
                                               FieldNames<Record>()));
    }
    return record;
}

template <class Record>
nlohmann::ordered_json RecordToJson(const Record& record)
{
    auto object = nlohmann::ordered_json::object();
    boost::mp11::mp_for_each<RecordFieldList<Record>>(
        [&](auto field) { object[field.name] = FieldToJson(record.*field.pointer); });
    return object;
}

// The table file of the rows, checked by reading it back, so that a duplicate key is reported
// against the row that repeats it.
template <class Table>
ByteBuffer BuildTable(const std::vector<SourceRow>& rows)
{
    ByteBuffer buffer;
    buffer.WriteSize(rows.size());
    for (const auto& row : rows)
        WriteFields(RecordFromJson<typename Table::RecordType>(row), buffer);
    ByteBuffer check(buffer.Bytes());
    try {
        Table table(std::move(check));
    } catch (const TableReadError& e) {
        const std::string where = e.RecordIndex() ? rows.at(*e.RecordIndex()).where : "the record count";
        throw TableSourceError(where + ": " + e.Reason());
    }
    return buffer;
}

// The records in file order, each an object keyed by field name.
template <class Table>
nlohmann::ordered_json DumpTable(const Table& table)
{
    auto rows = nlohmann::ordered_json::array();
    for (const auto& record : table.DataList())
        rows.push_back(RecordToJson(record));
    return rows;
}

} // namespace qel
