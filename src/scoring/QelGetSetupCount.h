// Turns the scripts' step tables into the score record the platform stores: consecutive steps of
// one scoring model form a group, every step and group is graded and timed, and the groups' scores
// add up to the record's score. It keeps the step list from its bound field (Path) or from the
// submit event, and answers the submit event with "GetScoreData" and "StartSetScoreData" with
// "SetScoreData", both carrying the record. A component; main thread only. The record is built
// afresh for every request and holds nothing between builds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "binding/QelBindSingle.h"

namespace qel {

class QelGetSetupCount : public QelBindSingle {
    QEL_CLASS(QelGetSetupCount, (QelBindSingle),
              (SetupSubmitMsg, get_LuaTables, set_LuaTables, Awake, OnDestroy, UpdateView, GetSetupLuatables,
               CreateScore, CreateScoreItem, OnSetupSubmit, OnStartSetScoreData),
              (), ())
    QEL_HOTFIX_CLASS(QelGetSetupCount, void())

    // The words of the record.
    static constexpr const char* Excellent = "优秀";
    static constexpr const char* Average = "一般";
    static constexpr const char* ScoringModel = "赋分模型";
    // Steps beyond this many are left out of the record, with an error.
    static constexpr std::size_t MaxSteps = 10000;

    QelGetSetupCount();

    // The name of the submit event (one table, the array of step tables).
    std::string SetupSubmitMsg;

    // The step tables last read; none before the first read.
    std::optional<std::vector<lua::LuaTable>> get_LuaTables() const;
    void set_LuaTables(const std::optional<std::vector<lua::LuaTable>>& tables);

    void Awake() override;
    void OnDestroy() override;
    // Reads Path; when it holds a table, its elements 1..n become the step list.
    void UpdateView() override;

    // The score record from the step list; none when no list has been read.
    [[nodiscard]] std::optional<nlohmann::ordered_json> GetSetupLuatables();
    // An empty group titled title, with every key in its place.
    [[nodiscard]] nlohmann::ordered_json CreateScore(const std::string& title);
    // The step object of one step table.
    [[nodiscard]] nlohmann::ordered_json CreateScoreItem(const lua::LuaTable& lt);

    // The submit event: a table given replaces the step list; then "GetScoreData" with the record.
    void OnSetupSubmit(const lua::LuaTable& tab);
    // "StartSetScoreData": answers with "SetScoreData" and the record.
    void OnStartSetScoreData();

private:
    void TakeSteps(const lua::LuaTable& list);
    void FinishGroup(nlohmann::ordered_json& group, std::int64_t seq) const;
    void Unregister();

    std::optional<std::vector<lua::LuaTable>> luaTables_;
    // The submit event's name as registered, so that the same handler is dropped.
    std::optional<std::string> registeredName_;
};

} // namespace qel
