#include "config/RecordFields.h"

namespace qel {

void ReadField(ByteBuffer& buffer, std::string& field)
{
    field = buffer.ReadString();
}

void ReadField(ByteBuffer& buffer, std::vector<std::string>& field)
{
    field = buffer.ReadStringList();
}

void WriteField(ByteBuffer& buffer, const std::string& field)
{
    buffer.WriteString(field);
}

void WriteField(ByteBuffer& buffer, const std::vector<std::string>& field)
{
    buffer.WriteStringList(field);
}

std::string FieldText(const std::string& field)
{
    return field;
}

std::string FieldText(const std::vector<std::string>& field)
{
    std::string text = "[";
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (i > 0)
            text += ',';
        text += field[i];
    }
    text += ']';
    return text;
}

} // namespace qel
