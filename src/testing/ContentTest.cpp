/*
 * Parsed check lines queue in pending_, and a system run each frame takes out the ones that are
 * due. An assertion is evaluated at once, while a wait moves to waiting_ and is tried each frame
 * until it passes or its deadline comes. Both end in Decide, which logs a failure and appends a
 * result. Finish settles whatever is left, so OnSessionEnd has to come before it for the end
 * checks to see the record. Log lines arrive separately through a listener, under errorsLock_.
 */
#include "testing/ContentTest.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "script/EventManager.h"

namespace qel::testing {

using Json = nlohmann::json;

namespace {
// How a script error's text goes on after the script's message (lua::LuaError).
constexpr std::string_view TracebackMark = "\nstack traceback:";

bool IsScriptError(std::string_view line)
{
    return line.find(TracebackMark) != std::string_view::npos;
}
} // namespace

// errorListener_ is the last member declared, so it is constructed after the lock and counters its
// callback uses and destroyed before them.
ContentTest::ContentTest(std::string scriptName, bool failFast, int failStatus)
    : scriptName_(std::move(scriptName)), failFast_(failFast), failStatus_(failStatus),
      errorListener_([this](engine::LogLevel level, std::string_view line) {
          // Failed checks are logged as warnings, so they stop here and do not show up again among
          // the errors.
          if (level != engine::LogLevel::Error)
              return;
          std::lock_guard lock(errorsLock_);
          // Counted before the limit is tested, so a script error past MaxErrors still fails the
          // run.
          if (IsScriptError(line))
              ++scriptErrors_;
          if (errors_.size() < MaxErrors)
              errors_.emplace_back(line);
          else
              ++errorsLeftOut_;
      })
{
}

engine::InputScript::LineExtension ContentTest::LineReader()
{
    using Taken = engine::InputScript::Taken;
    return [this](std::string_view line, int number) {
        auto check = ContentCheck::Read(line, number, lastWait_);
        if (!check)
            return Taken::No;
        const bool wait = check->IsWait();
        pending_.push_back(std::move(*check));
        if (!wait)
            return Taken::Line;
        // Set only after the line was read, so a wait that itself starts after a wait refers to
        // the one above, not to itself.
        lastWait_ = number;
        return Taken::Mark;
    };
}

ContentTest::~ContentTest()
{
    if (listensForScores_)
        EventManager::UnRegisterEvent("GetScoreData", ScoreHandler());
}

// Registering and unregistering each build a handler here; both carry the same key, made of this
// object and its record.
EventHandler<nlohmann::ordered_json> ContentTest::ScoreHandler()
{
    return Keyed<nlohmann::ordered_json>({this, &scoreRecord_},
                                         [this](const nlohmann::ordered_json& record) { scoreRecord_ = record; });
}

void ContentTest::Install(engine::Runtime& runtime)
{
    EventManager::RegisterEvent("GetScoreData", ScoreHandler());
    listensForScores_ = true;
    // Before the input (order 0): a check at frame N sees the state that frame N-1 left.
    runtime.AddFrameSystem(-1, [this, &runtime] { RunDue(runtime); });
}

void ContentTest::RunDue(engine::Runtime& runtime)
{
    if (stopped_)
        return;
    const std::int64_t frame = engine::Time::get_frameCount();
    const double time = engine::Time::get_time();
    // A wait that passes may make checks after it due in this very frame.
    while (StartAndDecide(frame, time)) {
    }
    // A logged script error also counts as failed, so it stops a fail-fast run even when no check
    // failed.
    if (failFast_ && Failed()) {
        stopped_ = true;
        engine::Log::Info("Test run stopped at frame {} (fail-fast)", frame);
        runtime.Quit(failStatus_);
    }
}

// A wait started at frame 10 with 5 frames to go has its deadline at 15 and is evaluated in frames
// 10 to 15, both included. Each call that returns true has removed a wait from waiting_, so the
// caller's loop ends.
bool ContentTest::StartAndDecide(std::int64_t frame, double time)
{
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Checks for the end of the run stay in pending_ until Finish.
        if (it->AtEnd() || !it->IsDue(frame, time, WaitPassed(it->AfterWait()))) {
            ++it;
            continue;
        }
        if (it->IsWait())
            waiting_.push_back({*it, frame});
        else
            Decide(*it, it->Evaluate(sessionEnd_), frame);
        it = pending_.erase(it);
    }
    bool anyPassed = false;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto outcome = it->check.Evaluate(sessionEnd_);
        // The outcome is tested along with the deadline, so a state first reached in the deadline
        // frame still passes.
        if (outcome.passed || frame >= it->check.Deadline(it->startFrame)) {
            if (outcome.passed) {
                anyPassed = true;
                passed_.emplace(it->check.Line(), frame);
                if (script_)
                    script_->MarkReached(it->check.Line(), frame);
            }
            std::string note = outcome.passed ? "" : fmt::format("not reached within {} frames", frame - it->startFrame);
            Decide(it->check, std::move(outcome), frame, std::move(note));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    return anyPassed;
}

std::optional<std::int64_t> ContentTest::WaitPassed(int line) const
{
    const auto found = passed_.find(line);
    return found == passed_.end() ? std::nullopt : std::optional(found->second);
}

void ContentTest::Decide(const ContentCheck& check, ContentCheck::Outcome outcome, std::int64_t frame, std::string note)
{
    // The caller's note wins; the outcome's own note is used only when there is none.
    if (note.empty())
        note = std::move(outcome.note);
    if (!outcome.passed)
        engine::Log::Warning("Check failed: input script '{}' line {}: {}: expected {}, actual {}{}", scriptName_,
                             check.Line(), check.Describe(), check.Expected().dump(), outcome.actual.dump(),
                             note.empty() ? "" : " (" + note + ")");
    results_.push_back({check, outcome.passed, std::move(outcome.actual), frame, std::move(note)});
}

void ContentTest::OnSessionEnd(std::string_view line)
{
    // Parsing without exceptions yields a discarded value for text that is not JSON; the raw line
    // is then kept as a JSON string.
    sessionEnd_ = Json::parse(line, nullptr, false);
    if (sessionEnd_.is_discarded())
        sessionEnd_ = std::string(line);
}

void ContentTest::Finish(std::int64_t frames, double time)
{
    frames_ = frames;
    time_ = time;
    // An open wait gets one last evaluation and may still pass here.
    for (const auto& w : waiting_)
        Decide(w.check, w.check.Evaluate(sessionEnd_), frames,
               fmt::format("the run ended at frame {}, {} frames into the wait", frames, frames - w.startFrame));
    waiting_.clear();
    for (const auto& check : pending_) {
        if (check.AtEnd())
            Decide(check, check.Evaluate(sessionEnd_), frames);
        else if (check.AfterWait() && !WaitPassed(check.AfterWait()))
            Decide(check, {false, nullptr}, frames, fmt::format("never checked: its wait on line {} did not pass", check.AfterWait()));
        else
            Decide(check, {false, nullptr}, frames, fmt::format("never checked: the run ended at frame {}", frames));
    }
    pending_.clear();
    // Results were appended in the order they were decided; the report wants them in script order.
    std::ranges::stable_sort(results_, {}, [](const Result& r) { return r.check.Line(); });
}

bool ContentTest::Failed() const
{
    if (std::ranges::any_of(results_, [](const Result& r) { return !r.passed; }))
        return true;
    std::lock_guard lock(errorsLock_);
    return scriptErrors_ > 0;
}

std::vector<std::string> ContentTest::Errors() const
{
    std::lock_guard lock(errorsLock_);
    return errors_;
}

std::vector<std::string> ContentTest::ScriptErrors() const
{
    std::vector<std::string> found;
    // Filters the kept lines only, so script errors past MaxErrors are missing here although
    // Failed counts them.
    std::ranges::copy_if(Errors(), std::back_inserter(found), [](const std::string& line) { return IsScriptError(line); });
    return found;
}

std::size_t ContentTest::ErrorsLeftOut() const
{
    std::lock_guard lock(errorsLock_);
    return errorsLeftOut_;
}

} // namespace qel::testing
