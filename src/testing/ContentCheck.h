// One check line of an input script: an assertion that the scene is in some state at a frame, a
// game time, some frames after a wait above it passed, or the end of the run; or a wait that the
// state is reached within a number of frames.
// What is checked: an object's active flag, a text's content, a field of one of its components
// (read through the type registry, by the name a template sets it with), a Lua expression over
// the content's globals, the session-end record. The line format is described in docs/content-testing.md.
// Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel::testing {

class ContentCheck {
public:
    enum class Subject { Active, Text, Field, Lua, SessionEnd };

    struct Outcome {
        bool passed = false;
        nlohmann::json actual;
        // Why the expected value could not be compared, when it could not.
        std::string note;
    };

    // The check of a line holding "assert" or "wait"; nothing for any other line. lastWait is the
    // line of the nearest wait above (0: none), which "after" counts from. A check line that is
    // wrong throws std::runtime_error saying what (the caller adds the file and line).
    static std::optional<ContentCheck> Read(std::string_view line, int number, int lastWait);

    // Whether the check starts in this frame (never for one at the end of the run). waitPassed is
    // the frame its wait passed in, for a check after a wait; none while it has not passed.
    bool IsDue(std::int64_t frame, double time, std::optional<std::int64_t> waitPassed) const;
    // The line of the wait this check starts after; 0 when it has none.
    int AfterWait() const { return afterWait_; }
    // The state now against what is expected. sessionEnd is the record written so far (null
    // when none).
    Outcome Evaluate(const nlohmann::json& sessionEnd) const;

    int Line() const { return line_; }
    bool AtEnd() const { return atEnd_; }
    bool IsWait() const { return within_.has_value(); }
    // The last frame a wait started at startFrame may still pass in.
    std::int64_t Deadline(std::int64_t startFrame) const { return startFrame + within_.value_or(0); }
    // "active Canvas/Panel", "text Canvas/Title contains 'x'", "field Canvas/S Slider.m_Value
    // equals 0.5", ...: what the line checks.
    std::string Describe() const;
    // What is expected, as written ("equals" or "contains").
    const nlohmann::json& Expected() const { return expected_; }

private:
    nlohmann::json Actual(const nlohmann::json& sessionEnd) const;
    Outcome EvaluateField() const;

    int line_ = 0;
    std::optional<std::int64_t> frame_;
    std::optional<double> time_;
    std::optional<std::int64_t> after_;
    int afterWait_ = 0;
    bool atEnd_ = false;
    std::optional<std::int64_t> within_;
    Subject subject_ = Subject::Active;
    std::string target_; // the path, or the Lua expression
    std::string component_, field_; // of a field check
    double tolerance_ = 0; // how far a field's numbers may be from the expected ones
    bool contains_ = false;
    nlohmann::json expected_;
};

} // namespace qel::testing
