/*
 * Masks text in two passes: JSON members with secret names first, then each given secret value.
 */
#include "records/MaskedLine.h"

#include <vector>

#include "launch/SecretMask.h"

namespace qel {

std::string MaskedLine(std::string_view text, std::initializer_list<std::string_view> secrets)
{
    return MaskEvery(MaskSecretFields(text, {"key", "token", "signSecret"}), std::vector<std::string>(secrets.begin(), secrets.end()));
}

} // namespace qel
