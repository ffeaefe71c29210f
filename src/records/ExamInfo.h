// The exam timing the platform sends when an exam session's record is created: the platform's
// current time, the exam's start and end, its duration and its start time as planned. Values as
// the platform sends them. A plain value kept by the session controller.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Describe.h"

namespace qel {

struct ExamInfo {
    QEL_CLASS(ExamInfo, (), (currentTime, startTime, endTime, examDuration, examStartTime, examPlanEndTime), (), ())

    std::int64_t currentTime = 0;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::int32_t examDuration = 0;
    std::int64_t examStartTime = 0;
    // Not sent with the record; kept for scripts.
    std::int64_t examPlanEndTime = 0;

    // From the answer's "data"; each member read through its text form as a decimal integer.
    // Throws RecordsError naming a member that is missing or not a whole number.
    static ExamInfo FromAnswerData(const nlohmann::ordered_json& data);
};

} // namespace qel
