#include "launch/LaunchUrl.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchUrlError.h"
#include "launch/LaunchValue.h"
#include "launch/ParamsData.h"
#include "launch/PercentDecode.h"
#include "launch/SecretMask.h"

namespace qel {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

[[noreturn]] void Missing(const std::string& detail)
{
    throw LaunchUrlError(LaunchUrlFailure::MissingData, detail);
}

const std::string& Required(const UrlInfo& urlInfo, const char* name)
{
    auto it = urlInfo.find(name);
    if (it == urlInfo.end())
        Missing(fmt::format("\"{}\" is required but missing or empty", name));
    return it->second;
}

std::int32_t RequiredInt(const UrlInfo& urlInfo, const char* name)
{
    if (auto number = ParseDecimal32(Required(urlInfo, name)))
        return *number;
    Missing(fmt::format("\"{}\" is not a decimal 32-bit integer", name));
}

ParamsData ReadParams(const std::string& text)
{
    Json params;
    try {
        params = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text it read, which may hold a secret.
        Missing(fmt::format("\"params\" is not valid JSON (error at byte {})", e.byte));
    }
    try {
        return ParamsData::FromJson(params);
    } catch (const LaunchParameterError& e) {
        Missing(e.what());
    }
}

} // namespace

LaunchUrl LaunchUrl::Read(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2)
        throw LaunchUrlError(LaunchUrlFailure::NoArgument, "the process was started without a URL");
    const std::string& url = arguments[1];
    engine::Log::Info("Url转义{}", Masked(PercentDecode(url)));
    LaunchUrl launch;
    launch.urlInfo = ParseQuery(url);
    launch.httpInfo = ToHttpInfo(launch.urlInfo);
    return launch;
}

UrlInfo LaunchUrl::ParseQuery(std::string_view url)
{
    const std::size_t mark = url.find('?');
    if (mark == std::string_view::npos)
        throw LaunchUrlError(LaunchUrlFailure::NoQuery, "the URL has no \"?\" before its query");
    const std::string_view query = url.substr(mark + 1);
    engine::Log::Info(Masked(PercentDecode(query)));
    const auto pairs = Split(query, '&');
    if (pairs.size() < 2)
        throw LaunchUrlError(LaunchUrlFailure::TooFewPairs, "the query has fewer than two \"&\"-separated pairs");
    UrlInfo urlInfo;
    for (std::string_view pair : pairs) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string value = PercentDecode(pair.substr(equals + 1));
        if (!value.empty())
            urlInfo.emplace(PercentDecode(pair.substr(0, equals)), std::move(value));
    }
    return urlInfo;
}

HttpInfo LaunchUrl::ToHttpInfo(const UrlInfo& urlInfo)
{
    Required(urlInfo, "id"); // required, though the session's id comes from params
    const std::int32_t module = RequiredInt(urlInfo, "module");
    const std::int32_t type = RequiredInt(urlInfo, "type");
    const ParamsData params = ReadParams(Required(urlInfo, "params"));
    std::optional<std::string> examId;
    if (auto it = urlInfo.find("examId"); it != urlInfo.end())
        examId = it->second;
    return HttpInfo(params.access.apiUrl, params.access.signSecret, params.access.token, params.id, module, type,
                    std::move(examId), params.code, params.animationModelUrl, std::nullopt, params.access.insNo);
}

std::string LaunchUrl::Masked(std::string_view text)
{
    return MaskSecretFields(text, {"signSecret", "token"});
}

} // namespace qel
