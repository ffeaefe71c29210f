/*
 * Turns arbitrary text or a stored exception into a short fragment for a message. FailureText
 * rethrows the exception to reach its text and passes that to QuoteAnswer, which escapes byte by
 * byte and measures the escaped output.
 */
#include "content/FailureText.h"

#include <fmt/format.h>

namespace qel {

namespace {

bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while 'A' (0x41) gives
    // 0x40.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void AppendEscaped(std::string& out, char c)
{
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
        out += fmt::format("\\x{:02X}", byte);
    else
        out += c;
}

} // namespace

std::string QuoteAnswer(std::string_view text)
{
    std::string out;
    std::size_t used = 0;
    // Cut only where a character starts, once the quote has reached its length.
    for (; used < text.size(); ++used) {
        // Escapes count towards the limit: 150 newlines already make 300 bytes, so a following
        // letter is cut.
        if (out.size() >= MaxQuotedBytes && !IsContinuationByte(text[used]))
            break;
        AppendEscaped(out, text[used]);
    }
    if (used < text.size())
        out += fmt::format("… ({} bytes)", text.size());
    return out;
}

std::string FailureText(const std::exception_ptr& failure)
{
    // rethrow_exception requires a non-null pointer, so the empty case is answered first.
    if (!failure)
        return "no failure";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        const std::string_view message = e.what();
        return message.empty() ? "an exception without a message" : QuoteAnswer(message);
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

} // namespace qel
