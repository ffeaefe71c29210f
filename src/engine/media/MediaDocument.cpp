/*
 * Parses a media asset's JSON text and hands out checked values from it. The constructor fills
 * root_ and insists on an object at the top; after that the typed readers look a key up through
 * Find, test the kind of its value and convert it. A failed check ends in Fail, which throws with
 * the asset's name and a path that callers extend with Path and Index as they descend.
 */
#include "engine/media/MediaDocument.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/media/MediaFormatError.h"

namespace qel::engine {
namespace {

// The offending value as written, shortened for messages.
std::string Quoted(const Json& value)
{
    // A dump of up to 60 characters is kept whole; one of 61 is cut to its first 57 plus three
    // dots, 60 again.
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

} // namespace

MediaDocument::MediaDocument(std::string asset, std::string_view text) : asset_(std::move(asset))
{
    // asset_ is already set by the initializer list, so Fail can name the asset from here on.
    try {
        root_ = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail("", fmt::format("not valid JSON ({})", e.what()));
    }
    Object(root_, "");
}

std::string MediaDocument::Path(std::string_view where, std::string_view key)
{
    return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
}

std::string MediaDocument::Index(std::string_view where, std::size_t index)
{
    // Index of "tracks" and 0 gives tracks[0]; Path of that and "clips" gives tracks[0].clips.
    return fmt::format("{}[{}]", where, index);
}

void MediaDocument::Fail(std::string_view where, std::string_view problem) const
{
    throw MediaFormatError(asset_, where, problem);
}

const Json* MediaDocument::Find(const Json& object, std::string_view key) const
{
    // A key that holds null counts as present, so the readers refuse it instead of using their
    // fallback. The result points into object and is no copy.
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& MediaDocument::Object(const Json& value, std::string_view where) const
{
    if (!value.is_object())
        Fail(where, fmt::format("expected an object, got {}", Quoted(value)));
    return value;
}

double MediaDocument::Number(const Json& object, std::string_view key, std::string_view where) const
{
    const Json* value = Find(object, key);
    if (!value)
        Fail(Path(where, key), "missing");
    // The key is known to exist by now, so the 0 is never returned; the call supplies the kind
    // check and the conversion.
    return Number(object, key, where, 0);
}

double MediaDocument::Number(const Json& object, std::string_view key, std::string_view where, double fallback) const
{
    const Json* value = Find(object, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        Fail(Path(where, key), fmt::format("expected a number, got {}", Quoted(*value)));
    return value->get<double>();
}

int MediaDocument::Integer(const Json& object, std::string_view key, std::string_view where, int fallback) const
{
    const Json* value = Find(object, key);
    if (!value)
        return fallback;
    // 2.0 is a floating-point value to the parser and is refused; 3000000000 is an integer but
    // fails the range test for int.
    if (!value->is_number_integer() || !std::in_range<int>(value->get<std::int64_t>()))
        Fail(Path(where, key), fmt::format("expected an integer, got {}", Quoted(*value)));
    return value->get<int>();
}

std::string MediaDocument::Text(const Json& object, std::string_view key, std::string_view where) const
{
    // Tested first, since the overload with a fallback would turn a missing key into an empty
    // string.
    if (!Find(object, key))
        Fail(Path(where, key), "missing");
    return Text(object, key, where, "");
}

std::string MediaDocument::Text(const Json& object, std::string_view key, std::string_view where, std::string fallback) const
{
    const Json* value = Find(object, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        Fail(Path(where, key), fmt::format("expected text, got {}", Quoted(*value)));
    return value->get<std::string>();
}

bool MediaDocument::Flag(const Json& object, std::string_view key, std::string_view where, bool fallback) const
{
    const Json* value = Find(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        Fail(Path(where, key), fmt::format("expected true or false, got {}", Quoted(*value)));
    return value->get<bool>();
}

const Json& MediaDocument::Array(const Json& object, std::string_view key, std::string_view where) const
{
    // Static because a reference is returned: a local array would be gone before the caller could
    // loop over it.
    static const Json empty = Json::array();
    const Json* value = Find(object, key);
    if (!value)
        return empty;
    if (!value->is_array())
        Fail(Path(where, key), fmt::format("expected an array, got {}", Quoted(*value)));
    return *value;
}

void MediaDocument::OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view where) const
{
    for (auto& item : object.items())
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            Fail(Path(where, item.key()), "unknown key");
}

} // namespace qel::engine
