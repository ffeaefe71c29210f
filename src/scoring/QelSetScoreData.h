// Hands the score record to a Lua function as Lua source text, for a results screen: each full
// pass asks for a fresh record ("StartSetScoreData", answered at once by a QelGetSetupCount with
// "SetScoreData") and calls the function named FunctionName with the text of a chunk returning
// the record as a table. A component; main thread only.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "binding/QelBindFunction.h"

namespace qel {

class QelSetScoreData : public QelBindFunction {
    QEL_CLASS(QelSetScoreData, (QelBindFunction), (jo, Awake, OnDestroy, UpdateView, GetLuaTable, OnSetScoreData), (),
              ())
    QEL_HOTFIX_CLASS(QelSetScoreData, void())

    QelSetScoreData();

    // The last score record received; none until the first.
    std::optional<nlohmann::ordered_json> jo;

    void Awake() override;
    void OnDestroy() override;
    void UpdateView() override;

    // The score text: fields in the record's order, step titles without line breaks.
    [[nodiscard]] std::string GetLuaTable(const nlohmann::ordered_json& record) const;
    void OnSetScoreData(const nlohmann::ordered_json& record);

private:
    bool registered_ = false;
};

} // namespace qel
