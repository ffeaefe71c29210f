/*
 * Supplies the per-type overloads that the field-by-field templates call for each member, so a
 * record made of texts and text lists needs no reading, writing or printing code of its own.
 */
#include "config/RecordFields.h"

namespace qel {

void ReadField(ByteBuffer& buffer, TextField& field)
{
    field = buffer.ReadString();
}

void ReadField(ByteBuffer& buffer, TextListField& field)
{
    field = buffer.ReadStringList();
}

void WriteField(ByteBuffer& buffer, TextField field)
{
    buffer.WriteString(field);
}

void WriteField(ByteBuffer& buffer, const TextListField& field)
{
    buffer.WriteStringList(field);
}

std::string FieldText(TextField field)
{
    return std::string(field);
}

std::string FieldText(const TextListField& field)
{
    std::string text = "[";
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The comma goes before each element but the first: two elements give "[a,b]", none give
        // "[]".
        if (i > 0)
            text += ',';
        text += field[i];
    }
    text += ']';
    return text;
}

} // namespace qel
