// A date text: when first active it shows today's date moved by TimeOffset units of MyTimeType
// (years, months, days, hours, minutes or seconds), as "year-month-day" without leading zeros, in
// its plain text (its own object's when TimeText is unset) and its rich text, when set. A
// component; main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Object.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "lua/HotfixSlot.h"
#include "ui/TimeType.h"

namespace qel {

class TextAutoSetTime : public engine::Component {
    QEL_CLASS(TextAutoSetTime, (engine::Component), (MyTimeType, TimeOffset, TimeText, TextPro, Start), (), ())
    QEL_HOTFIX_CLASS(TextAutoSetTime, void())

    TextAutoSetTime();

    TimeType MyTimeType = TimeType::Year;
    // Whole years or months; days, hours, minutes or seconds may be fractional ("-1.5").
    std::string TimeOffset = "0";
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::RichText> TextPro;

    // Throws std::invalid_argument naming where and the offset when it is no number of the kind
    // the unit takes.
    void Start() override;

    // Now (local time) moved by offset units of type; where names the caller in errors.
    static std::shared_ptr<engine::DateTime> OffsetDate(TimeType type, const std::string& offset, const std::string& where);
    // "2024-3-5".
    static std::string DateText(const engine::DateTime& date);
};

} // namespace qel
