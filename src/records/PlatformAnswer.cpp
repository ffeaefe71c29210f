/*
 * Turns the platform's answer text into an optional JSON object and answers questions about it.
 * Parse keeps only an object within Limits; the accessors then read members through MemberText,
 * which treats a missing object, a missing member and a null member alike as none. Comparing
 * members in text form lets a number and a string with the same digits count as equal.
 */
#include "records/PlatformAnswer.h"

#include <charconv>

#include "launch/BoundedJsonError.h"
#include "engine/TextTrim.h"

namespace qel {
namespace {

std::string_view Trimmed(std::string_view text)
{
    return engine::Trimmed(text, " \r\n");
}

// A JSON value as text: strings without their quotes, everything else as compact JSON.
std::string TextForm(const nlohmann::ordered_json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

PlatformAnswer PlatformAnswer::Parse(std::string_view text)
{
    PlatformAnswer answer;
    try {
        auto parsed = BoundedJson::Parse(text, Limits);
        if (parsed.is_object())
            answer.object_ = std::move(parsed);
    } catch (const BoundedJsonError&) {
        // An answer that does not read is refused like one that is not an object.
    }
    return answer;
}

bool PlatformAnswer::LooksLikeJson(std::string_view text)
{
    // Only the two ends are compared, so "{oops}" passes here and still fails in Parse. The length
    // test also keeps front() and back() off an empty view.
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.size() < 2)
        return false;
    return (trimmed.front() == '{' && trimmed.back() == '}') || (trimmed.front() == '[' && trimmed.back() == ']');
}

std::optional<std::string> PlatformAnswer::MemberText(std::string_view name) const
{
    if (!object_)
        return std::nullopt;
    const auto found = object_->find(name);
    if (found == object_->end() || found->is_null())
        return std::nullopt;
    return TextForm(*found);
}

bool PlatformAnswer::IsAccepted() const
{
    // Both 0 and "0" match; none never equals a text, so an answer without "code" is not accepted.
    return MemberText("code") == "0";
}

bool PlatformAnswer::IsSignatureFailure() const
{
    return MemberText("message") == SignatureFailureText;
}

std::optional<std::int64_t> PlatformAnswer::Code() const
{
    const auto text = MemberText("code");
    if (!text)
        return std::nullopt;
    std::int64_t code = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), code);
    // The whole text must be consumed: "700" gives 700, while "700x" and "7.5" give none.
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return code;
}

std::string PlatformAnswer::MessageOrGeneric() const
{
    auto message = MemberText("message");
    if (!message || message->empty())
        return std::string(GenericRefusalText);
    return *message;
}

} // namespace qel
