// A text from a script made fit for the score record, which is JSON and so UTF-8: every byte
// sequence that is not UTF-8 becomes U+FFFD, so that a stray byte in a title cannot stop the
// record from being written or sent.
#pragma once

#include <string>
#include <string_view>

namespace qel {

[[nodiscard]] std::string ValidText(std::string_view text);

} // namespace qel
