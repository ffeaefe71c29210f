// A date text that also keeps one part of its date: like TextAutoSetTime it shows the offset date
// in TimeText, and it stores the year, month, day or hour of it (by MyTimeType) in Text, which its
// rich text, when set, shows. Minutes and seconds leave Text as it was. A component; main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Object.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "ui/TimeType.h"

namespace qel {

class TextAutoSetTimeYMD : public engine::Component {
    QEL_CLASS(TextAutoSetTimeYMD, (engine::Component), (MyTimeType, TimeOffset, TimeText, TextPro, Text), (), ())

    TimeType MyTimeType = TimeType::Year;
    std::string TimeOffset = "0";
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::RichText> TextPro;
    // The part of the date last computed, without leading zeros.
    std::string Text;

    // Throws as TextAutoSetTime does for an offset that does not parse.
    void Start() override;

private:
    std::shared_ptr<engine::DateTime> ComputeDate();
};

} // namespace qel
