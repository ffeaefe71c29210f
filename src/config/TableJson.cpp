#include "config/TableJson.h"

namespace qel {
namespace {

const std::string& StringOf(const nlohmann::ordered_json& value, std::string_view what)
{
    if (!value.is_string())
        throw TableSourceError(fmt::format("{} must be a string, not {}", what, value.type_name()));
    return value.get_ref<const std::string&>();
}

// "a|b" gives two elements, "a|" gives "a" and "", the empty text gives none.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> elements;
    if (text.empty())
        return elements;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        elements.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    elements.push_back(text.substr(start));
    return elements;
}

} // namespace

void FieldFromJson(const nlohmann::ordered_json& value, std::string& field)
{
    field = StringOf(value, "the value");
}

void FieldFromJson(const nlohmann::ordered_json& value, std::vector<std::string>& field)
{
    if (value.is_string()) {
        field = SplitList(value.get_ref<const std::string&>());
        return;
    }
    if (!value.is_array())
        throw TableSourceError(fmt::format(
            "a list must be an array of strings or one string with \"|\" between elements, not {}", value.type_name()));
    field.clear();
    for (const auto& element : value)
        field.push_back(StringOf(element, "each element"));
}

nlohmann::ordered_json FieldToJson(const std::string& field)
{
    return field;
}

nlohmann::ordered_json FieldToJson(const std::vector<std::string>& field)
{
    return field;
}

} // namespace qel
