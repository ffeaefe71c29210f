// A test run of the player: the check lines of its input script run as their frames come, and
// what the run showed is gathered for a report: every check's result (with its line, the
// expected and the actual value), the session-end record, the error-level log lines (script
// lines, script errors with their tracebacks among them), the frames and the game time. A failed check is logged and the
// run goes on, or is stopped with fail-fast. One per run; main thread (the log listener may be
// called from any thread).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/ui/InputScript.h"
#include "script/EventHandler.h"
#include "testing/ContentCheck.h"

namespace qel::engine {
class Runtime;
}

namespace qel::testing {

class ContentTest {
public:
    struct Result {
        ContentCheck check;
        bool passed = false;
        nlohmann::json actual;
        // The frame the check was decided in.
        std::int64_t frame = 0;
        // Set when the run ended before the check was decided.
        std::string note;
    };

    // scriptName names the input script in the messages; failFast stops the run at the first
    // failed check with status failStatus.
    ContentTest(std::string scriptName, bool failFast, int failStatus);
    ~ContentTest();
    ContentTest(const ContentTest&) = delete;
    ContentTest& operator=(const ContentTest&) = delete;

    // The extension that takes the input script's check lines; its waits are marks that later
    // lines may start after.
    engine::InputScript::LineExtension LineReader();
    // Tells script in which frame each wait passed, so that its actions after a wait start then.
    // The script must outlive the frames this test run sees.
    void LeadActionsOf(engine::InputScript& script) { script_ = &script; }
    // Runs the due checks in every frame of runtime, before the input is sampled, and keeps the
    // score record the content raises as "GetScoreData".
    void Install(engine::Runtime& runtime);
    // The record line the player wrote at the session's end.
    void OnSessionEnd(std::string_view line);
    // The run is over: the checks at the end run; one never decided fails, saying so.
    void Finish(std::int64_t frames, double time);

    bool HasChecks() const { return !pending_.empty() || !results_.empty(); }
    // A check failed or a script error was logged.
    [[nodiscard]] bool Failed() const;
    const std::vector<Result>& Results() const { return results_; }
    const nlohmann::json& SessionEndRecord() const { return sessionEnd_; }
    // The last score record raised; null when none.
    const nlohmann::ordered_json& ScoreRecord() const { return scoreRecord_; }
    // The error-level log lines, and those of them that are script errors (a script's message
    // with its Lua traceback). Content may log at error level what is no fault; only script
    // errors fail the run.
    std::vector<std::string> Errors() const;
    std::vector<std::string> ScriptErrors() const;
    // Error lines past the first MaxErrors are counted, not kept.
    static constexpr std::size_t MaxErrors = 1000;
    std::size_t ErrorsLeftOut() const;
    std::int64_t Frames() const { return frames_; }
    double Time() const { return time_; }
    const std::string& ScriptName() const { return scriptName_; }

private:
    struct Waiting {
        ContentCheck check;
        std::int64_t startFrame;
    };

    void RunDue(engine::Runtime& runtime);
    // Starts the checks due now and decides the waits; whether a wait passed.
    bool StartAndDecide(std::int64_t frame, double time);
    std::optional<std::int64_t> WaitPassed(int line) const;
    EventHandler<nlohmann::ordered_json> ScoreHandler();
    void Decide(const ContentCheck& check, ContentCheck::Outcome outcome, std::int64_t frame, std::string note = {});

    std::string scriptName_;
    bool failFast_;
    int failStatus_;
    std::vector<ContentCheck> pending_;
    std::vector<Waiting> waiting_;
    int lastWait_ = 0;
    // The frame each passed wait passed in, by line.
    std::map<int, std::int64_t> passed_;
    engine::InputScript* script_ = nullptr;
    std::vector<Result> results_;
    nlohmann::json sessionEnd_;
    nlohmann::ordered_json scoreRecord_;
    bool listensForScores_ = false;
    std::int64_t frames_ = 0;
    double time_ = 0;
    bool stopped_ = false;
    mutable std::mutex errorsLock_;
    std::vector<std::string> errors_;
    std::size_t errorsLeftOut_ = 0;
    std::size_t scriptErrors_ = 0;
    engine::ScopedLogListener errorListener_;
};

} // namespace qel::testing
