/*
 * Looks up members of a JSON object and copies them into Lua source text, with a default where a
 * member is absent or of another type. The lookups share Member, and the two Put methods build on
 * Text and Number.
 */
#include "scoring/RecordFields.h"

#include "launch/LaunchValue.h"

namespace qel {

namespace {

// The pointer leads into object, so it is valid only while object lives unchanged.
const RecordFields::Json* Member(const RecordFields::Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

} // namespace

std::string RecordFields::Text(const Json& object, const char* key)
{
    const Json* member = Member(object, key);
    return member ? JsonTextForm(*member) : std::string();
}

std::optional<std::variant<std::int64_t, double>> RecordFields::Number(const Json& object, const char* key)
{
    const Json* member = Member(object, key);
    if (!member || !member->is_number())
        return std::nullopt;
    if (member->is_number_float())
        return member->get<double>();
    // From 9223372036854775808 up a value does not fit int64_t, so it is returned as a double,
    // which may round it.
    if (member->is_number_unsigned() && member->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return member->get<double>();
    return member->get<std::int64_t>();
}

const RecordFields::Json& RecordFields::List(const Json& object, const char* key)
{
    // Static because a reference to it is returned.
    static const Json empty = Json::array();
    const Json* member = Member(object, key);
    return member && member->is_array() ? *member : empty;
}

void RecordFields::PutText(LuaSourceText& text, const Json& object, const char* key)
{
    text.Text(key, Text(object, key));
}

void RecordFields::PutNumber(LuaSourceText& text, const Json& object, const char* key)
{
    const auto number = Number(object, key);
    if (!number) {
        // A plain 0 would be ambiguous between the int64_t and double overloads.
        text.Number(key, std::int64_t{0});
        return;
    }
    // The type held picks the overload, so integers are written without passing through double.
    std::visit([&](auto value) { text.Number(key, value); }, *number);
}

} // namespace qel
