// The percentage label of a progress display: a fraction shown as a percentage with one decimal,
// in the player's fixed culture ("," groups of three digits, "." decimal point). A free function;
// any thread.
#pragma once

#include <string>

namespace qel {

// fraction × 100 rounded to one decimal, grouped, with "%": 0.4567 gives "45.7%", 12.345 "1,234.5%".
std::string PercentLabel(float fraction);

} // namespace qel
