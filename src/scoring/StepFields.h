// The fields of one step table as the score record reads them, each through an untyped read and
// the binding conversions: texts by text(v) (none gives empty text, and texts are made UTF-8),
// points by int(v) (none, or a value that does not convert, gives 0). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "lua/LuaEnv.h"

namespace qel {

struct StepFields {
    std::string title;
    std::string childId;
    std::int32_t score = 0;
    std::int32_t maxScore = 0;
    std::int32_t repeatCount = 0;
    std::string startTime;
    std::string endTime;

    static StepFields Read(const lua::LuaTable& step);
};

} // namespace qel
