// The conversions every binding applies to a value read from Lua, in one place: int(v), float(v),
// bool(v) and text(v). A value that does not convert (a text that is not a number, a table, nil)
// gives none, and the binding that asked decides what that means; no conversion throws.
//
// int(v): a number rounded to the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5
// gives 4); a text holding a decimal integer ("  -12 "); a boolean gives 1 or 0. Outside the 32-bit
// range: none. float(v): the same without rounding, a text holding any decimal number ("2.5",
// "1e3"). bool(v): a boolean; a number is true when not 0; the text "True" or "False" in any letter
// case. text(v): a text as it is; a number in decimal, a whole number without a decimal point (the
// integer 1 and the float 1.0 both give "1"), other numbers in the shortest form that reads back
// the same; a boolean as "True" or "False".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "binding/BindValue.h"

namespace qel {

std::optional<std::int32_t> ToInt(const BindValue& v);
std::optional<float> ToFloat(const BindValue& v);
std::optional<bool> ToBool(const BindValue& v);
std::optional<std::string> ToText(const BindValue& v);
// text(v) written into into (its storage reused); false, into unchanged, when v does not convert.
bool AssignText(const BindValue& v, std::string& into);

} // namespace qel
