// Hands the exam timing of the record-creating answer to a Lua function as Lua source text: each
// full pass asks the session controller for it ("StartSetExamData", answered with "SetExamData")
// and calls the function named FunctionName with the text of a chunk returning
// { examStartTime = '...', examDuration = n }. A component; main thread only.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "binding/QelBindFunction.h"

namespace qel {

class QelSetExamData : public QelBindFunction {
    QEL_CLASS(QelSetExamData, (QelBindFunction), (jo, Awake, OnDestroy, UpdateView, GetLuaTable, OnSetExamData), (),
              ())
    QEL_HOTFIX_CLASS(QelSetExamData, void())

    QelSetExamData();

    // The last record-creating answer received; none until the first.
    std::optional<nlohmann::ordered_json> jo;

    void Awake() override;
    void OnDestroy() override;
    void UpdateView() override;

    // The exam text from the answer's "data": examStartTime as text, examDuration as a number (0,
    // with an error, when it is not one).
    [[nodiscard]] std::string GetLuaTable(const nlohmann::ordered_json& answer) const;
    void OnSetExamData(const nlohmann::ordered_json& answer);

private:
    bool registered_ = false;
};

} // namespace qel
