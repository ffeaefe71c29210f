// Reads the small JSON documents of the media assets: parses the text and takes typed values out
// of its objects, throwing MediaFormatError that names the asset and the path of the bad value.
// A document is read once, on the main thread, by the asset's loader.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/FieldReader.h"

namespace qel::engine {

class MediaDocument {
public:
    // Parses text; throws MediaFormatError when it is not JSON or its top is not an object.
    MediaDocument(std::string asset, std::string_view text);

    const Json& Root() const { return root_; }

    // Required values: a missing key or a value of another kind throws.
    double Number(const Json& object, std::string_view key, std::string_view where) const;
    std::string Text(const Json& object, std::string_view key, std::string_view where) const;
    // Optional values: fallback when the key is absent; a value of another kind still throws.
    double Number(const Json& object, std::string_view key, std::string_view where, double fallback) const;
    int Integer(const Json& object, std::string_view key, std::string_view where, int fallback) const;
    std::string Text(const Json& object, std::string_view key, std::string_view where, std::string fallback) const;
    bool Flag(const Json& object, std::string_view key, std::string_view where, bool fallback) const;
    // The array at key, an empty array when the key is absent.
    const Json& Array(const Json& object, std::string_view key, std::string_view where) const;
    // The element must be an object.
    const Json& Object(const Json& value, std::string_view where) const;

    // Refuses keys outside allowed, so that a misspelt key is an error rather than a silent default.
    void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view where) const;

    [[noreturn]] void Fail(std::string_view where, std::string_view problem) const;

    // "where.key" or "key" at the top.
    static std::string Path(std::string_view where, std::string_view key);
    static std::string Index(std::string_view where, std::size_t index);

private:
    const Json* Find(const Json& object, std::string_view key) const;

    std::string asset_;
    Json root_;
};

} // namespace qel::engine
