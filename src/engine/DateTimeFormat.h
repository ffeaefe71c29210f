// The one routine that turns a DateTime into text by a pattern, for scripts (DateTime.ToString)
// and for the player's own date texts alike. A pattern is read left to right; a run of one letter
// is one field:
//   yyyy year (yy its last two digits, y without padding)  M, MM month   MMM, MMMM month name
//   d, dd day   ddd, dddd day name   H, HH hour 0-23   h, hh hour 1-12   m, mm minute
//   s, ss second   f to fffffff fractions of the second   t, tt AM/PM (上午/下午)
// A doubled letter pads to two digits. Text in '...' or "..." and a character after \ are
// copied as they are, and so is every other character (年, -, :, other letters).
#pragma once

#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace qel::engine {

class DateTimeFormat {
public:
    // Throws std::invalid_argument naming the pattern for an unclosed quote, a \ at the end or
    // more than seven f.
    [[nodiscard]] static std::string Format(const DateTime& date, std::string_view pattern, DateTime::Language language);
};

} // namespace qel::engine
