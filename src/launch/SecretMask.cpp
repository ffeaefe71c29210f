/*
 * Replaces secrets in log text by a short mask. They are found in two ways: MaskMembers walks
 * parsed JSON, while MemberValues scans raw text for quoted names, so text that was never parsed
 * can be masked too. Both lead to MaskEvery, which replaces copies of the found values standing
 * elsewhere. MaskSecret alone decides what a hidden value looks like, and no state is kept between
 * calls.
 */
#include "launch/SecretMask.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "launch/BoundedJsonError.h"
#include "launch/LaunchValue.h"

namespace qel {
namespace {

constexpr std::string_view Mask = "***";
// Counted in characters: "abcd" becomes "***" and "abcde" becomes "ab***".
constexpr std::size_t ShortestShownSecret = 5;
// Compared with a length in bytes. Shorter values are masked only where their member stands, since
// a text such as "1" would also match unrelated parts of the line.
constexpr std::size_t ShortestSearchedSecret = 6;

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the first count characters of UTF-8 text, and whether text has more than that.
std::size_t PrefixBytes(std::string_view text, std::size_t count)
{
    std::size_t bytes = 0;
    for (std::size_t seen = 0; bytes < text.size() && seen < count; ++seen) {
        // Takes a first byte and then its continuation bytes, so a cut does not split a character:
        // two characters of "é12" are three bytes.
        ++bytes;
        while (bytes < text.size() && IsContinuationByte(text[bytes]))
            ++bytes;
    }
    return bytes;
}

std::size_t CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A half-open byte range of the scanned text: begin belongs to it, end does not.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// The value after a member name that ends at position: a quoted text (without its quotes) or a
// bare scalar. None (begin == end) when no value follows.
Span ValueAfter(std::string_view text, std::size_t position)
{
    while (position < text.size() && IsSpace(text[position]))
        ++position;
    // A quoted name without a colon after it is not a member name here but, for example, a value,
    // and yields the empty span that MemberValues drops.
    if (position >= text.size() || text[position] != ':')
        return {position, position};
    ++position;
    while (position < text.size() && IsSpace(text[position]))
        ++position;
    if (position < text.size() && text[position] == '"') {
        const std::size_t begin = ++position;
        // A backslash takes the next character with it, so an escaped quote does not end the value
        // early and leave its rest unmasked.
        while (position < text.size() && text[position] != '"')
            position += text[position] == '\\' ? 2 : 1;
        // A backslash as the last character carries position one past the text, hence the clamp.
        // An unclosed value runs to the end of the text.
        return {begin, std::min(position, text.size())};
    }
    const std::size_t begin = position;
    // "&" ends a bare value as well, because the text may be a URL whose next pair follows.
    while (position < text.size() && !IsSpace(text[position]) && text[position] != ',' && text[position] != '}' &&
           text[position] != ']' && text[position] != '&')
        ++position;
    return {begin, position};
}

std::vector<Span> MemberValues(std::string_view text, std::initializer_list<std::string_view> names)
{
    std::vector<Span> spans;
    for (std::string_view name : names) {
        const std::string quoted = '"' + std::string(name) + '"';
        for (std::size_t at = text.find(quoted); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
            const Span value = ValueAfter(text, at + quoted.size());
            if (value.end > value.begin)
                spans.push_back(value);
        }
    }
    // The names are searched one after another, so spans arrive grouped by name; MaskSecretFields
    // copies from left to right and needs them by position.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    return spans;
}

// Masks, in place, the members named one of names at any depth (the depth is bounded by the
// reader), keeping their values' text forms in secrets.
void MaskMembers(nlohmann::ordered_json& value, std::initializer_list<std::string_view> names,
                 std::vector<std::string>& secrets)
{
    if (value.is_array()) {
        for (auto& element : value)
            MaskMembers(element, names, secrets);
        return;
    }
    if (!value.is_object())
        return;
    for (auto item : value.items()) {
        auto& member = item.value();
        if (std::find(names.begin(), names.end(), item.key()) == names.end()) {
            MaskMembers(member, names, secrets);
            continue;
        }
        // The text form must be taken before the member is overwritten. The member is replaced
        // whole, so an object under a secret name becomes a single masked string.
        std::string text = JsonTextForm(member);
        member = MaskSecret(text);
        secrets.push_back(std::move(text));
    }
}

} // namespace

std::string MaskSecret(std::string_view value)
{
    if (CharacterCount(value) < ShortestShownSecret)
        return std::string(Mask);
    return std::string(value.substr(0, PrefixBytes(value, 2))) + std::string(Mask);
}

std::string MaskSecretFields(std::string_view text, std::initializer_list<std::string_view> names)
{
    std::string masked;
    std::vector<std::string> secrets;
    std::size_t copied = 0;
    for (const Span& span : MemberValues(text, names)) {
        // A span can begin inside a value already masked, when that value itself contains a quoted
        // name. Handling it would make the length span.begin - copied wrap around.
        if (span.begin < copied)
            continue;
        const std::string_view value = text.substr(span.begin, span.end - span.begin);
        masked.append(text.substr(copied, span.begin - copied));
        masked.append(MaskSecret(value));
        copied = span.end;
        if (value.size() >= ShortestSearchedSecret)
            secrets.emplace_back(value);
    }
    masked.append(text.substr(copied));
    return MaskEvery(masked, std::move(secrets));
}

std::string MaskEvery(std::string_view text, std::vector<std::string> secrets)
{
    std::erase_if(secrets, [](const std::string& secret) { return secret.empty(); });
    std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::string masked(text);
    for (const auto& secret : secrets)
        masked = ReplaceEvery(masked, secret, MaskSecret(secret));
    return masked;
}

std::string ReplaceEvery(std::string_view text, std::string_view value, std::string_view replacement)
{
    std::string result;
    std::size_t copied = 0;
    // An empty value matches everywhere and would never advance, so it is ruled out. The search
    // goes on in the original text behind each match, so a replacement that contains value is not
    // replaced again.
    for (auto at = text.find(value); !value.empty() && at != std::string_view::npos; at = text.find(value, copied)) {
        result.append(text.substr(copied, at - copied)).append(replacement);
        copied = at + value.size();
    }
    return result.append(text.substr(copied));
}

std::string MaskedJson(const nlohmann::ordered_json& value, std::initializer_list<std::string_view> names)
{
    // Masking happens on a copy, so the caller's value keeps its secrets.
    nlohmann::ordered_json copy = value;
    std::vector<std::string> secrets;
    MaskMembers(copy, names, secrets);
    // A secret repeated in another string stands there escaped, as the dump writes it.
    for (std::size_t i = 0, count = secrets.size(); i < count; ++i) {
        const std::string quoted = nlohmann::ordered_json(secrets[i]).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // Strips the quotes that dump adds. A secret a"b is then also searched for as a\"b, its
        // form inside the dumped text.
        secrets.push_back(quoted.substr(1, quoted.size() - 2));
    }
    // With the replace handler, dump substitutes invalid UTF-8 instead of throwing, so such bytes
    // do not make logging fail.
    return MaskEvery(copy.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), std::move(secrets));
}

std::string UnreadableText(std::string_view text, const BoundedJsonError& error)
{
    return fmt::format("(a text of {} bytes that does not read: {})", text.size(), error.what());
}

} // namespace qel
