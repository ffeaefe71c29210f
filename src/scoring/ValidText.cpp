/*
 * Checks first, so text already in UTF-8 is copied as it is and only text with an invalid sequence
 * is rebuilt.
 */
#include "scoring/ValidText.h"

#include <iterator>

#include <utf8cpp/utf8.h>

namespace qel {

std::string ValidText(std::string_view text)
{
    if (utf8::find_invalid(text.begin(), text.end()) == text.end())
        return std::string(text);
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    return valid;
}

} // namespace qel
