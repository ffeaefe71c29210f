// Reads, writes and prints a record field by field, in the order its description lists them;
// that order is the record's layout in the file, so a record lists its fields there in
// declaration order. Record fields are texts or lists of texts, views of storage the record does
// not own: its table's buffer for a record read from a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "config/ByteBuffer.h"

namespace qel {

template <class Record>
using RecordFieldList = boost::describe::describe_members<Record, boost::describe::mod_public>;

template <class Record>
inline constexpr std::size_t RecordFieldCount = boost::mp11::mp_size<RecordFieldList<Record>>::value;

using TextField = std::string_view;
using TextListField = std::vector<std::string_view>;

void ReadField(ByteBuffer& buffer, TextField& field);
void ReadField(ByteBuffer& buffer, TextListField& field);
void WriteField(ByteBuffer& buffer, TextField field);
void WriteField(ByteBuffer& buffer, const TextListField& field);
// A list shows as "[" + elements joined by "," + "]".
std::string FieldText(TextField field);
std::string FieldText(const TextListField& field);

template <class Record>
void ReadFields(Record& record, ByteBuffer& buffer)
{
    boost::mp11::mp_for_each<RecordFieldList<Record>>([&](auto field) { ReadField(buffer, record.*field.pointer); });
}

template <class Record>
void WriteFields(const Record& record, ByteBuffer& buffer)
{
    boost::mp11::mp_for_each<RecordFieldList<Record>>([&](auto field) { WriteField(buffer, record.*field.pointer); });
}

// The debug text: "{ " then "Name:value," per field, then "}".
template <class Record>
std::string FieldsText(const Record& record)
{
    std::string text = "{ ";
    boost::mp11::mp_for_each<RecordFieldList<Record>>([&](auto field) {
        text += field.name;
        text += ':';
        text += FieldText(record.*field.pointer);
        text += ',';
    });
    text += '}';
    return text;
}

} // namespace qel
