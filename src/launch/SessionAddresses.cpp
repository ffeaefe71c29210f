/*
 * Derives a session's three addresses from its parameters. Both URLs are decoded before anything
 * is measured or cut, so the seven characters removed belong to the decoded address.
 */
#include "launch/SessionAddresses.h"

#include <fmt/format.h>

#include "launch/LaunchParameterError.h"
#include "launch/PercentDecode.h"

namespace qel {
namespace {

// "/" and the six-character content code, whatever the code's actual length.
constexpr std::size_t CodeSegmentLength = 7;

} // namespace

SessionAddresses SessionAddresses::From(const HttpInfo& info)
{
    SessionAddresses addresses;
    addresses.httpUrl = PercentDecode(info.apiUrl);
    addresses.hotRenewalUrl = PercentDecode(info.animationModelUrl);
    // Exactly seven characters are refused too, as they would leave an empty base; this also keeps
    // the subtraction below from wrapping.
    if (addresses.hotRenewalUrl.size() <= CodeSegmentLength)
        throw LaunchParameterError("launch parameters", "animationModelUrl",
                                   fmt::format("\"{}\" is too short: it must end in \"/\" and the content code after a server address",
                                               addresses.hotRenewalUrl));
    // For example, "srv/res/abc123" leaves "srv/res".
    addresses.hotfixResUrl = addresses.hotRenewalUrl.substr(0, addresses.hotRenewalUrl.size() - CodeSegmentLength);
    return addresses;
}

} // namespace qel
