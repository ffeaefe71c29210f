// The session parameters a launcher hands over: where the platform is, how requests are signed and
// authorised, whose record this run reports into, and which content to run. Built from a launch
// message (LaunchMessage) or a launch URL (LaunchUrl) and kept by the session controller. A plain
// value; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

struct HttpInfo {
    HttpInfo() = default;
    HttpInfo(std::string apiUrl, std::string key, std::string token, std::string id, std::int32_t module,
             std::int32_t type, std::optional<std::string> examId, std::string code, std::string animationModelUrl,
             std::optional<nlohmann::ordered_json> restCaseList, std::string institutionNo);

    // Base address of the platform API; may be percent-escaped.
    std::string apiUrl;
    // The request-signing key. Log it only through MaskSecret.
    std::string key;
    // The learner's access token, sent as a bearer token. Log it only through MaskSecret.
    std::string token;
    // The record owner: training project, course project, exam or group project, by module.
    std::string id;
    // Route family: 1 training project, 2 course training project, 3 exam, 4 group training project.
    std::int32_t module = 0;
    // Session mode: fills "{type}" in routes and is the scripts' module number.
    std::int32_t type = 0;
    std::optional<std::string> examId;
    // The content code, which is also the content branch.
    std::string code;
    // Address of this code's content folder; may be percent-escaped.
    std::string animationModelUrl;
    // Never filled by a launcher; kept for scripts.
    std::optional<nlohmann::ordered_json> restCaseList;
    // Sent as a request header.
    std::string institutionNo;

    bool operator==(const HttpInfo&) const = default;
};

} // namespace qel
