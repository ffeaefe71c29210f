// How the request components read what the platform answered: a JSON object whose "code" in text
// form "0" means accepted, whose "message" is meant for the learner, and whose "data" depends on
// the route. Anything else (not JSON, not an object, no "code") counts as refused. A value;
// main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "launch/BoundedJson.h"

namespace qel {

class PlatformAnswer {
public:
    // The message that asks for the same request again with a fresh signature.
    static constexpr std::string_view SignatureFailureText = "签名验证失败";
    // What a refusal shows when the answer carries no usable "message".
    static constexpr std::string_view GenericRefusalText = "平台应答异常，请稍后重试";

    // A record or version answer is a few hundred bytes; anything far larger or deeper is refused.
    static constexpr JsonLimits Limits{.maxBytes = 1024 * 1024, .maxDepth = 64};

    // Never throws: text that is not a JSON object, or is beyond Limits, gives an answer without
    // object.
    static PlatformAnswer Parse(std::string_view text);

    // Whether text can be a JSON answer at all: after trimming spaces, carriage returns and line
    // feeds it has two characters or more and is framed by "{" "}" or "[" "]".
    static bool LooksLikeJson(std::string_view text);

    // "code" in text form is exactly "0".
    bool IsAccepted() const;
    bool IsSignatureFailure() const;
    // "code" read as a decimal integer; none when absent or not a whole number.
    std::optional<std::int64_t> Code() const;
    // "message" in text form when present and not empty, else GenericRefusalText.
    std::string MessageOrGeneric() const;
    // The parsed object; none when the answer was not a JSON object.
    const std::optional<nlohmann::ordered_json>& Object() const { return object_; }

private:
    std::optional<std::string> MemberText(std::string_view name) const;

    std::optional<nlohmann::ordered_json> object_;
};

} // namespace qel
