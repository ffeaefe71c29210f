/*
 * Converts single fields between JSON values and text views, as the per-type half of the record
 * templates. Reading makes views into the strings of the JSON value, so that value must outlive
 * the record; writing copies the text into new JSON.
 */
#include "config/TableJson.h"

namespace qel {
namespace {

const std::string& StringOf(const nlohmann::ordered_json& value, std::string_view what)
{
    if (!value.is_string())
        throw TableSourceError(fmt::format("{} must be a string, not {}", what, value.type_name()));
    // A reference into the value, not a copy; a view of a temporary string would dangle.
    return value.get_ref<const std::string&>();
}

// "a|b" gives two elements, "a|" gives "a" and "", the empty text gives none.
void SplitList(std::string_view text, TextListField& elements)
{
    if (text.empty())
        return;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
        elements.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // Adds what follows the last bar, or the whole text when there is none. For "a|" start is 2,
    // the size of the text, where substr still gives an empty view instead of throwing.
    elements.emplace_back(text.substr(start));
}

} // namespace

void FieldFromJson(const nlohmann::ordered_json& value, TextField& field)
{
    field = StringOf(value, "the value");
}

void FieldFromJson(const nlohmann::ordered_json& value, TextListField& field)
{
    if (!value.is_string() && !value.is_array())
        throw TableSourceError(fmt::format(
            "a list must be an array of strings or one string with \"|\" between elements, not {}", value.type_name()));
    // Both branches below only append, so earlier contents have to go first.
    field.clear();
    if (value.is_string()) {
        SplitList(value.get_ref<const std::string&>(), field);
        return;
    }
    // Array elements are taken whole: a "|" inside one does not split it.
    for (const auto& element : value)
        field.emplace_back(StringOf(element, "each element"));
}

nlohmann::ordered_json FieldToJson(TextField field)
{
    return std::string(field);
}

nlohmann::ordered_json FieldToJson(const TextListField& field)
{
    auto list = nlohmann::ordered_json::array();
    for (const auto& element : field)
        list.push_back(std::string(element));
    return list;
}

} // namespace qel
