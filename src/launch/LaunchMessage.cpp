/*
 * Turns the launch text into an HttpInfo in two layers. ParseObject reads the bounded JSON and
 * turns its errors into LaunchParameterError, then the field helpers pick out each value and name
 * the field that fails. Read wraps this with masked logging and hands the secrets to
 * SessionSecrets.
 */
#include "launch/LaunchMessage.h"

#include "engine/Log.h"
#include "launch/BoundedJson.h"
#include "launch/BoundedJsonError.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchValue.h"
#include "launch/SecretMask.h"
#include "launch/SessionSecrets.h"

namespace qel {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* Source = "launch message";

Json ParseObject(std::string_view text)
{
    Json message;
    try {
        message = BoundedJson::Parse(text, LaunchMessage::Limits);
    } catch (const BoundedJsonError& e) {
        // The field is left empty because the whole text is at fault; e.what() carries the byte
        // position when it is known.
        throw LaunchParameterError(Source, "", e.what());
    }
    if (!message.is_object())
        throw LaunchParameterError(Source, "", "is not a JSON object");
    return message;
}

// A null value counts as missing. Anything else is taken in its text form, so the JSON type is not
// checked here.
std::optional<std::string> Optional(const Json& message, const char* field)
{
    auto it = message.find(field);
    if (it == message.end() || it->is_null())
        return std::nullopt;
    return JsonTextForm(*it);
}

std::string Required(const Json& message, const char* field)
{
    // Tests whether a value is present, not what it holds, so an empty text would pass.
    if (auto value = Optional(message, field))
        return *value;
    throw LaunchParameterError(Source, field, "is required but missing");
}

std::int32_t RequiredInt(const Json& message, const char* field)
{
    // Presence is tested here too, so 0 is accepted.
    if (auto number = ParseDecimal32(Required(message, field)))
        return *number;
    throw LaunchParameterError(Source, field, "is not a decimal 32-bit integer");
}

void LogFields(const HttpInfo& info)
{
    using engine::Log;
    Log::Info("apiurl：{}", info.apiUrl);
    Log::Info("key：{}", MaskSecret(info.key));
    Log::Info("token：{}", MaskSecret(info.token));
    Log::Info("id：{}", info.id);
    Log::Info("module：{}", info.module);
    Log::Info("type：{}", info.type);
    Log::Info("examId：{}", info.examId.value_or(""));
    Log::Info("code：{}", info.code);
    Log::Info("animationModelUrl：{}", info.animationModelUrl);
    Log::Info("institutionNo：{}", info.institutionNo);
}

} // namespace

// Fields are read in this order and the first bad one throws, so a message lacking both "code" and
// "key" is reported for "code".
HttpInfo LaunchMessage::Parse(std::string_view text)
{
    const Json message = ParseObject(text);
    HttpInfo info;
    info.code = Required(message, "code");
    info.apiUrl = Required(message, "apiUrl");
    info.key = Required(message, "key");
    info.token = Required(message, "token");
    info.id = Required(message, "id");
    info.module = RequiredInt(message, "module");
    info.type = RequiredInt(message, "type");
    info.examId = Optional(message, "examId");
    info.animationModelUrl = Required(message, "animationModelUrl");
    info.institutionNo = Required(message, "institutionNo");
    return info;
}

HttpInfo LaunchMessage::Read(std::string_view text)
{
    // Logged before parsing, so a message that Parse refuses still leaves a trace.
    engine::Log::Info(Masked(text));
    HttpInfo info = Parse(text);
    // Reached only after a successful Parse, so a refused message leaves the session's secrets as
    // they were.
    SessionSecrets::Set(info.key, info.token);
    LogFields(info);
    return info;
}

std::string LaunchMessage::Masked(std::string_view text)
{
    try {
        return MaskedJson(BoundedJson::Parse(text, Limits), {"key", "token"});
    } catch (const BoundedJsonError& e) {
        // An unreadable text does not throw from here, so Read goes on to Parse, which reports the
        // error.
        return UnreadableText(text, e);
    }
}

} // namespace qel
