// Reads the session parameters of the command-line launch: the process's first argument is a URL
// whose query carries "id", "module", "type", "params" (a JSON object) and optionally "examId".
// This is the reading half of the command-line session controller; it logs the URL as the
// controller does, with the signing key and the token masked. Main thread.
//
// The query is split on "&" and each pair on its first "=" before anything is percent-decoded,
// so an encoded "&", "=" or "?" inside a value (the params JSON, a token) stays part of it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "launch/BoundedJson.h"
#include "launch/HttpInfo.h"

namespace qel {

using UrlInfo = std::map<std::string, std::string, std::less<>>;

struct LaunchUrl {
    // The query's pairs, decoded: the first occurrence of a name wins, empty values are left out.
    UrlInfo urlInfo;
    HttpInfo httpInfo;

    // arguments[0] is the program, arguments[1] the URL. Makes the session's key and token the
    // secrets every log line masks (SessionSecrets). Throws LaunchUrlError.
    static LaunchUrl Read(const std::vector<std::string>& arguments);
    // The pairs of url's query; logs the decoded query, masked. Throws LaunchUrlError (NoQuery, TooFewPairs).
    static UrlInfo ParseQuery(std::string_view url);
    // The session from the pairs. Throws LaunchUrlError (MissingData).
    static HttpInfo ToHttpInfo(const UrlInfo& urlInfo);
    // The limits of the "params" JSON.
    static constexpr JsonLimits ParamsLimits{.maxBytes = 64 * 1024, .maxDepth = 16};

    // The URL (still encoded) as it may be logged: decoded pair by pair, the "params" JSON with
    // its "signSecret" and "token" masked wherever they stand, a "params" that does not read given
    // by its length only.
    static std::string Masked(std::string_view url);
    // The query (still encoded) as it may be logged, likewise.
    static std::string MaskedQuery(std::string_view query);
};

} // namespace qel
