#include "ui/PercentLabel.h"

#include <cstddef>
#include <string_view>

#include <fmt/format.h>

namespace qel {

namespace {

constexpr std::string_view Digits = "0123456789";

// Puts a "," between each group of three digits of the first run of digits (the integer part).
void GroupThousands(std::string& number)
{
    const std::size_t begin = number.find_first_of(Digits);
    if (begin == std::string::npos)
        return;
    std::size_t end = number.find_first_not_of(Digits, begin);
    if (end == std::string::npos)
        end = number.size();
    for (std::size_t at = end; at > begin + 3; at -= 3)
        number.insert(at - 3, 1, ',');
}

} // namespace

std::string PercentLabel(float fraction)
{
    std::string label = fmt::format("{:.1f}", fraction * 100.0f);
    GroupThousands(label);
    label += '%';
    return label;
}

} // namespace qel
