#include "records/MaskedLine.h"

#include <algorithm>
#include <vector>

#include "launch/SecretMask.h"

namespace qel {

std::string MaskedLine(std::string_view text, std::initializer_list<std::string_view> secrets)
{
    std::string line = MaskSecretFields(text, {"key", "token", "signSecret"});
    std::vector<std::string_view> values;
    std::copy_if(secrets.begin(), secrets.end(), std::back_inserter(values), [](std::string_view s) { return !s.empty(); });
    // Longest first, so that a secret holding a shorter one is not left half shown.
    std::sort(values.begin(), values.end(), [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (std::string_view secret : values) {
        const std::string mask = MaskSecret(secret);
        for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at + mask.size()))
            line.replace(at, secret.size(), mask);
    }
    return line;
}

} // namespace qel
