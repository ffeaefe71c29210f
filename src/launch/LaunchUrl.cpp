/*
 * Turns the process's URL argument into a session and produces the loggable forms of that URL.
 * Read drives the work: it logs the masked URL, ParseQuery splits the query into decoded pairs,
 * ToHttpInfo checks them and builds the session, and only then are the session's secrets
 * registered. Because the logging comes before that registration, Masked and MaskedQuery have to
 * find the secrets in the text themselves. Errors of the JSON reader and of ParamsData are
 * translated into LaunchUrlError on the way.
 */
#include "launch/LaunchUrl.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "launch/BoundedJson.h"
#include "launch/BoundedJsonError.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchUrlError.h"
#include "launch/LaunchValue.h"
#include "launch/ParamsData.h"
#include "launch/PercentDecode.h"
#include "launch/SecretMask.h"
#include "launch/SessionSecrets.h"

namespace qel {
namespace {

using Json = nlohmann::ordered_json;

// Keeps empty parts: "a&&b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views into text, which must outlive them.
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

// The reference points into urlInfo. ParseQuery leaves empty values out, so in its maps an entry
// that is found also has text.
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

// Text that does not parse and JSON of the wrong shape both end as MissingData, so the caller has
// one kind of failure to handle.
ParamsData ReadParams(const std::string& text)
{
    Json params;
    try {
        params = BoundedJson::Parse(text, LaunchUrl::ParamsLimits);
    } catch (const BoundedJsonError& e) {
        Missing(fmt::format("\"params\" {}", e.what()));
    }
    try {
        return ParamsData::FromJson(params);
    } catch (const LaunchParameterError& e) {
        Missing(e.what());
    }
}

// A pair of the query as it may be logged: decoded, a "params" value masked by its members' names
// (its secrets kept for the rest of the line), or given by length when it does not read.
std::string MaskedPair(std::string_view pair, std::vector<std::string>& secrets)
{
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos)
        return PercentDecode(pair);
    const std::string name = PercentDecode(pair.substr(0, equals));
    const std::string value = PercentDecode(pair.substr(equals + 1));
    // The name is compared after decoding, so a pair written "p%61rams=..." is masked as params
    // too.
    if (name != "params")
        return name + "=" + value;
    try {
        const Json params = BoundedJson::Parse(value, LaunchUrl::ParamsLimits);
        // Only the two secrets inside access are collected for masking the other pairs; members of
        // the same names elsewhere in params are masked in this pair's JSON but not collected.
        if (const auto access = params.find("access"); params.is_object() && access != params.end() && access->is_object())
            for (const char* secret : {"signSecret", "token"})
                if (const auto found = access->find(secret); found != access->end())
                    secrets.push_back(JsonTextForm(*found));
        return name + "=" + MaskedJson(params, {"signSecret", "token"});
    } catch (const BoundedJsonError& e) {
        return name + "=" + UnreadableText(value, e);
    }
}

// prefix and the query as they may be logged: the secrets of the params JSON are masked wherever
// they stand, in another pair or in the prefix too, and so are members named like them.
std::string MaskedWithQuery(std::string line, std::string_view query)
{
    std::vector<std::string> secrets;
    bool first = true;
    for (std::string_view pair : Split(query, '&')) {
        line += (first ? "" : "&") + MaskedPair(pair, secrets);
        first = false;
    }
    // Masking waits until the line is complete, because the prefix or an earlier pair may repeat a
    // secret that is known only once params has been read. MaskSecretFields then covers members of
    // these names in text outside params, such as a JSON text in another pair.
    return MaskSecretFields(MaskEvery(line, std::move(secrets)), {"signSecret", "token"});
}

} // namespace

LaunchUrl LaunchUrl::Read(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2)
        throw LaunchUrlError(LaunchUrlFailure::NoArgument, "the process was started without a URL");
    const std::string& url = arguments[1];
    engine::Log::Info("Url转义{}", Masked(url));
    LaunchUrl launch;
    launch.urlInfo = ParseQuery(url);
    launch.httpInfo = ToHttpInfo(launch.urlInfo);
    // Reached only when the whole URL has been read; a launch that throws earlier registers
    // nothing.
    SessionSecrets::Set(launch.httpInfo.key, launch.httpInfo.token);
    return launch;
}

UrlInfo LaunchUrl::ParseQuery(std::string_view url)
{
    const std::size_t mark = url.find('?');
    if (mark == std::string_view::npos)
        throw LaunchUrlError(LaunchUrlFailure::NoQuery, "the URL has no \"?\" before its query");
    const std::string_view query = url.substr(mark + 1);
    // Logged before the pairs are counted, so a query that is refused below still shows in the
    // log.
    engine::Log::Info(MaskedQuery(query));
    const auto pairs = Split(query, '&');
    // Counts the parts as split, including empty ones and ones without "=": "id=5&" passes here
    // and fails later because "module" is absent.
    if (pairs.size() < 2)
        throw LaunchUrlError(LaunchUrlFailure::TooFewPairs, "the query has fewer than two \"&\"-separated pairs");
    UrlInfo urlInfo;
    for (std::string_view pair : pairs) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string value = PercentDecode(pair.substr(equals + 1));
        // emplace does not overwrite, which is what lets the first occurrence win. An empty value
        // never takes the place, so "id=&id=7" yields "7".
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
    // An examId with an empty value was dropped by ParseQuery, so it counts as absent here.
    std::optional<std::string> examId;
    if (auto it = urlInfo.find("examId"); it != urlInfo.end())
        examId = it->second;
    // Strings taken from params may be empty: FromJson insists on the access object but not on its
    // members.
    return HttpInfo(params.access.apiUrl, params.access.signSecret, params.access.token, params.id, module, type,
                    std::move(examId), params.code, params.animationModelUrl, std::nullopt, params.access.insNo);
}

std::string LaunchUrl::Masked(std::string_view url)
{
    const std::size_t mark = url.find('?');
    // Without a "?" there are no pairs to split, so the whole text is decoded at once and masked
    // by member name alone.
    if (mark == std::string_view::npos)
        return MaskSecretFields(PercentDecode(url), {"signSecret", "token"});
    return MaskedWithQuery(PercentDecode(url.substr(0, mark)) + "?", url.substr(mark + 1));
}

std::string LaunchUrl::MaskedQuery(std::string_view query)
{
    return MaskedWithQuery({}, query);
}

} // namespace qel
