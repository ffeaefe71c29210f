// How the update flow and the start-up sequence put what a server said, or a failure carrying it,
// into a log line or a tip: at most a short prefix, cut on a character boundary, with control
// characters escaped, so that a huge or hostile answer can neither flood the log nor forge lines.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace qel {

// How long a quote grows before it is cut, in bytes (a character is never split).
inline constexpr std::size_t MaxQuotedBytes = 300;

// The text with control characters written as \n, \r, \t or \xNN; when that is longer than
// MaxQuotedBytes, its beginning followed by "… (N bytes)", N the length of the whole text.
std::string QuoteAnswer(std::string_view text);

// The failure's message through QuoteAnswer; a failure without a message is named by what it is,
// so that it can never read as success.
std::string FailureText(const std::exception_ptr& failure);

} // namespace qel
