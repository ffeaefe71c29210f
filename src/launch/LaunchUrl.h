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

#include "launch/HttpInfo.h"

namespace qel {

using UrlInfo = std::map<std::string, std::string, std::less<>>;

struct LaunchUrl {
    // The query's pairs, decoded: the first occurrence of a name wins, empty values are left out.
    UrlInfo urlInfo;
    HttpInfo httpInfo;

    // arguments[0] is the program, arguments[1] the URL. Throws LaunchUrlError.
    static LaunchUrl Read(const std::vector<std::string>& arguments);
    // The pairs of url's query; logs the decoded query, masked. Throws LaunchUrlError (NoQuery, TooFewPairs).
    static UrlInfo ParseQuery(std::string_view url);
    // The session from the pairs. Throws LaunchUrlError (MissingData).
    static HttpInfo ToHttpInfo(const UrlInfo& urlInfo);
    // The text as it may be logged: the values of "signSecret" and "token" masked.
    static std::string Masked(std::string_view text);
};

} // namespace qel
