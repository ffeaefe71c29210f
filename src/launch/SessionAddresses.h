// The addresses a session works with, derived from its parameters: the platform API base, the
// content folder of its code, and the content server base (that folder without its last seven
// characters, "/" and the six-character code), to which a package name is appended. A value.
#pragma once

#include <string>

#include "launch/HttpInfo.h"

namespace qel {

struct SessionAddresses {
    // apiUrl, percent-decoded.
    std::string httpUrl;
    // animationModelUrl, percent-decoded.
    std::string hotRenewalUrl;
    // hotRenewalUrl without its last seven characters.
    std::string hotfixResUrl;

    // Throws LaunchParameterError when the content address is too short to leave a server base.
    static SessionAddresses From(const HttpInfo& info);
};

} // namespace qel
