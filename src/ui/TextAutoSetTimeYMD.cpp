/*
 * Computes the offset date through TextAutoSetTime's static helpers and, as a side effect of
 * ComputeDate, stores one part of it in Text. Start runs that computation once for each text
 * component that is set, so with neither set Text is not updated.
 */
#include "ui/TextAutoSetTimeYMD.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/TextAutoSetTime.h"

namespace qel {

void TextAutoSetTimeYMD::Start()
{
    if (TimeText == nullptr)
        TimeText = get_gameObject().GetComponent<engine::Text>();
    if (TimeText != nullptr)
        TimeText->text = TextAutoSetTime::DateText(*ComputeDate());
    if (TextPro != nullptr) {
        // Called for its effect on Text alone: when TimeText is null, nothing has filled Text yet.
        ComputeDate();
        TextPro->text = Text;
    }
}

std::shared_ptr<engine::DateTime> TextAutoSetTimeYMD::ComputeDate()
{
    auto date = TextAutoSetTime::OffsetDate(MyTimeType, TimeOffset,
                                            "TextAutoSetTimeYMD on \"" + get_gameObject().GetPath() + "\"");
    switch (MyTimeType) {
    case TimeType::Year:
        Text = fmt::format("{}", date->get_Year());
        break;
    case TimeType::Mouth:
        Text = fmt::format("{}", date->get_Month());
        break;
    case TimeType::Day:
        Text = fmt::format("{}", date->get_Day());
        engine::Log::Info("日期日期日期日期日期日期日期日期日期");
        break;
    case TimeType::Hours:
        Text = fmt::format("{}", date->get_Hour());
        break;
    case TimeType::Minutes:
    case TimeType::Seconds:
        break;
    }
    return date;
}

} // namespace qel
