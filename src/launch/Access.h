// The access part of a launch URL's "params": how this session talks to the platform. A plain value.
#pragma once

#include <string>

namespace qel {

struct Access {
    // The request-signing key. Log it only through MaskSecret.
    std::string signSecret;
    // The learner's access token. Log it only through MaskSecret.
    std::string token;
    std::string apiUrl;
    std::string insNo;
};

} // namespace qel
