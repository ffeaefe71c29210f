/*
 * Turns one JSON line of a test script into a check, decides when it is due and compares what the
 * running content shows with what the line expects. Read does all the validation and throws
 * std::runtime_error on a bad line, so the later steps rely on its rules instead of testing again.
 * Evaluate sends field checks to EvaluateField, which compares through the component's type
 * description, and reads the other subjects through Actual. Something that cannot be found or read
 * becomes a JSON object with an "error" text, so the check fails with a reason and the run goes
 * on.
 */
#include "testing/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Text.h"
#include "script/LuaLoader.h"
#include "testing/SceneFieldContext.h"

namespace qel::testing {
namespace {

using Json = nlohmann::json;

// Read refuses a key that is not in this list, so a new key must be added here as well as where it
// is read.
constexpr std::string_view knownKeys[] = {"frame",  "time",     "after",  "at",        "assert", "wait",     "path",
                                          "expr",   "equals",   "contains", "within", "component", "field", "tolerance"};

// Used in both directions, by SubjectOf for reading and by NameOf for describing. SubjectOf's
// error message spells the names out again, so a new subject has to be added there too.
const std::pair<std::string_view, ContentCheck::Subject> subjectNames[] = {
    {"active", ContentCheck::Subject::Active},
    {"text", ContentCheck::Subject::Text},
    {"field", ContentCheck::Subject::Field},
    {"lua", ContentCheck::Subject::Lua},
    {"session_end", ContentCheck::Subject::SessionEnd},
};

// A value that is not a string skips the search and ends in the same error as an unknown name;
// dump shows it as it was written.
ContentCheck::Subject SubjectOf(const Json& name)
{
    if (name.is_string())
        for (auto& [text, subject] : subjectNames)
            if (text == name.get<std::string>())
                return subject;
    throw std::runtime_error(fmt::format(
        "unknown check {} (expected \"active\", \"text\", \"field\", \"lua\" or \"session_end\")", name.dump()));
}

std::string_view NameOf(ContentCheck::Subject subject)
{
    for (auto& [text, s] : subjectNames)
        if (s == subject)
            return text;
    return "?";
}

std::string RequiredText(const Json& json, const char* key)
{
    // The order of the tests matters: on a const Json, operator[] may only be used with a key that
    // exists, and get<std::string> throws on any other type.
    if (!json.contains(key) || !json[key].is_string() || json[key].get<std::string>().empty())
        throw std::runtime_error(fmt::format("\"{}\" must be a text that is not empty", key));
    return json[key].get<std::string>();
}

// What an object check reads when there is nothing to read: an object, so that no expected
// value written in a script can equal it.
Json Missing(std::string what)
{
    return Json{{"error", std::move(what)}};
}

// Field values alike, numbers within tolerance of each other or agreeing to FloatDigits
// significant digits (a float computed as 0.74999994 is the 0.75 a script writes).
constexpr double FloatDigits = 1e-5;

// Compares recursively, so the tolerance also reaches numbers inside arrays and objects. Whole and
// floating numbers mix freely: 1 matches 1.0.
bool Alike(const Json& actual, const Json& expected, double tolerance)
{
    if (actual.is_number() && expected.is_number()) {
        const double a = actual.get<double>(), e = expected.get<double>();
        // The slack grows with the larger value but never falls below that for 1. Around 2000 it
        // is 2000 * 0.00001 = 0.02, so 2000.015 matches 2000 and 2000.03 does not; 0.000005 still
        // matches 0. A tolerance larger than the slack takes its place.
        const double scale = std::max({1.0, std::abs(a), std::abs(e)});
        return std::abs(a - e) <= std::max(tolerance, FloatDigits * scale);
    }
    if (actual.type() != expected.type() || actual.size() != expected.size())
        return false;
    if (actual.is_array())
        return std::ranges::equal(actual, expected,
                                  [&](const Json& a, const Json& e) { return Alike(a, e, tolerance); });
    if (actual.is_object())
        return std::ranges::all_of(actual.items(), [&](const auto& item) {
            // With the sizes already equal, finding each actual key in expected proves that the
            // key sets are the same. The contains test must come first, as expected is const and
            // may not be indexed with an absent key.
            return expected.contains(item.key()) && Alike(item.value(), expected[item.key()], tolerance);
        });
    return actual == expected;
}

} // namespace

// Gives nullopt for a line that is not a check, and throws for one that is a check but breaks a
// rule. lastWait is the line number of the nearest wait above, or 0 when there is none.
std::optional<ContentCheck> ContentCheck::Read(std::string_view line, int number, int lastWait)
{
    // A line that is no JSON object is the input script's to refuse, with its own message.
    const Json json = Json::parse(line, nullptr, false);
    if (!json.is_object() || (!json.contains("assert") && !json.contains("wait")))
        return std::nullopt;
    // Runs only for lines already known to be checks, and before the other rules, so a misspelt
    // "equal" is reported by name and not as a missing "equals".
    for (auto& item : json.items())
        if (std::ranges::find(knownKeys, item.key()) == std::end(knownKeys))
            throw std::runtime_error(fmt::format("unknown key \"{}\"", item.key()));
    // Lines with neither key have already returned, so equal answers here mean that both are
    // present.
    if (json.contains("assert") == json.contains("wait"))
        throw std::runtime_error("give exactly one of \"assert\" and \"wait\"");
    ContentCheck c;
    c.line_ = number;
    // Each contains gives 0 or 1, so the sum counts the keys that say when the check runs.
    const int whens = json.contains("frame") + json.contains("time") + json.contains("after") + json.contains("at");
    if (whens != 1)
        throw std::runtime_error("give exactly one of \"frame\", \"time\", \"after\" and \"at\"");
    if (json.contains("frame")) {
        // A whole number is required as written: 3.0 is a floating number in JSON and is refused.
        if (!json["frame"].is_number_integer() || json["frame"].get<std::int64_t>() < 1)
            throw std::runtime_error("\"frame\" must be a whole number of at least 1");
        c.frame_ = json["frame"].get<std::int64_t>();
    } else if (json.contains("time")) {
        if (!json["time"].is_number() || json["time"].get<double>() < 0)
            throw std::runtime_error("\"time\" must be a number of seconds, 0 or more");
        c.time_ = json["time"].get<double>();
    } else if (json.contains("after")) {
        // The frames are counted from the moment that wait passes, so its line number is kept in
        // afterWait_ to tell which wait is meant.
        if (lastWait == 0)
            throw std::runtime_error("\"after\" needs a wait line above it to start after");
        if (!json["after"].is_number_integer() || json["after"].get<std::int64_t>() < 0 ||
            json["after"].get<std::int64_t>() > engine::InputScript::MaxAfterFrames)
            throw std::runtime_error(
                fmt::format("\"after\" must be a whole number of frames from 0 to {}", engine::InputScript::MaxAfterFrames));
        c.after_ = json["after"].get<std::int64_t>();
        c.afterWait_ = lastWait;
    } else if (json["at"] != "end") {
        throw std::runtime_error("\"at\" must be \"end\"");
    } else {
        c.atEnd_ = true;
    }
    const bool wait = json.contains("wait");
    c.subject_ = SubjectOf(wait ? json["wait"] : json["assert"]);
    if (wait) {
        if (c.atEnd_)
            throw std::runtime_error("a wait cannot start at the end of the run");
        if (!json.contains("within") || !json["within"].is_number_integer() || json["within"].get<std::int64_t>() < 0)
            throw std::runtime_error("a wait needs \"within\", a whole number of frames, 0 or more");
        c.within_ = json["within"].get<std::int64_t>();
    } else if (json.contains("within")) {
        throw std::runtime_error("\"within\" belongs to a wait, not an assert");
    }
    // Collects what each subject needs to find its value. A session end needs nothing, because
    // Evaluate is handed the record itself.
    switch (c.subject_) {
    case Subject::Active:
    case Subject::Text:
        c.target_ = RequiredText(json, "path");
        break;
    case Subject::Field:
        c.target_ = RequiredText(json, "path");
        c.component_ = RequiredText(json, "component");
        c.field_ = RequiredText(json, "field");
        break;
    case Subject::Lua:
        c.target_ = RequiredText(json, "expr");
        break;
    case Subject::SessionEnd:
        break;
    }
    // Keys that have no effect on the chosen subject are refused, so a script cannot seem to check
    // more than it does.
    if (c.subject_ != Subject::Field && (json.contains("component") || json.contains("field") || json.contains("tolerance")))
        throw std::runtime_error("\"component\", \"field\" and \"tolerance\" belong to a field check");
    if (json.contains("tolerance")) {
        if (!json["tolerance"].is_number() || json["tolerance"].get<double>() < 0)
            throw std::runtime_error("\"tolerance\" must be a number, 0 or more");
        c.tolerance_ = json["tolerance"].get<double>();
    }
    if (c.subject_ != Subject::Text && json.contains("contains"))
        throw std::runtime_error("\"contains\" checks a text only");
    // A stray "contains" was refused just above, which leaves only "equals" to refuse. Returning
    // here skips the rule below that one of the two must be given.
    if (c.subject_ == Subject::Lua) {
        if (json.contains("equals"))
            throw std::runtime_error("a Lua check passes when its expression is true; it takes no \"equals\"");
        c.expected_ = true;
        return c;
    }
    if (json.contains("equals") == json.contains("contains"))
        throw std::runtime_error("give exactly one of \"equals\" and \"contains\"");
    c.contains_ = json.contains("contains");
    c.expected_ = c.contains_ ? json["contains"] : json["equals"];
    if (c.subject_ == Subject::Active && !c.expected_.is_boolean())
        throw std::runtime_error("an active check expects true or false");
    // Covers "contains" as well as "equals", which lets Evaluate take the expected text without
    // testing its type.
    if (c.subject_ == Subject::Text && !c.expected_.is_string())
        throw std::runtime_error("a text check expects a text");
    return c;
}

// Uses "at least" and not "equal", so a check whose exact frame or time was stepped over is still
// due afterwards. Read sets one kind of start only; a check for the end of the run has none of the
// three and is never due here.
bool ContentCheck::IsDue(std::int64_t frame, double time, std::optional<std::int64_t> waitPassed) const
{
    if (frame_)
        return frame >= *frame_;
    // If the wait passed on frame 120 and "after" is 5, the check is due from frame 125 on; with 0
    // it is due on frame 120 itself. Until the wait has passed it is not due at all.
    if (after_)
        return waitPassed && frame >= *waitPassed + *after_;
    return time_ && time >= *time_;
}

// Builds a one-line text for reports. A field check of speed on Door's Mover that expects 2 with
// tolerance 0.1 reads: field Door Mover.speed equals 2 within 0.1.
std::string ContentCheck::Describe() const
{
    std::string what(NameOf(subject_));
    if (!target_.empty())
        what += " " + target_;
    if (subject_ == Subject::Field)
        what += fmt::format(" {}.{}", component_, field_);
    if (subject_ == Subject::Lua)
        return what;
    what += (contains_ ? " contains " : " equals ") + expected_.dump();
    if (tolerance_ > 0)
        what += fmt::format(" within {}", tolerance_);
    return what;
}

ContentCheck::Outcome ContentCheck::Evaluate(const Json& sessionEnd) const
{
    if (subject_ == Subject::Field)
        return EvaluateField();
    Json actual = Actual(sessionEnd);
    bool passed = false;
    // An expression that could not be run yields an object without "true", and the default of
    // false then fails the check.
    if (subject_ == Subject::Lua)
        passed = actual.is_object() && actual.value("true", false);
    else if (contains_)
        passed = actual.is_string() && actual.get<std::string>().find(expected_.get<std::string>()) != std::string::npos;
    else
        passed = actual == expected_;
    return {passed, std::move(actual)};
}

// Works in three steps: find the component, read the field, then fit the expected value to the
// field and compare. Failures of the first two put an error text in place of the actual value,
// while one in the last keeps the value that was read.
ContentCheck::Outcome ContentCheck::EvaluateField() const
{
    const engine::TypeRegistry& registry = engine::TypeRegistry::Default();
    SceneFieldContext scene(registry);
    engine::Component* component = nullptr;
    try {
        component = &scene.FindComponent(scene.FindObject(target_), component_);
    } catch (const engine::FieldValueError& e) {
        return {false, Missing(e.what())};
    }
    const engine::ComponentType& type = *registry.Find(component_);
    const std::string name = fmt::format("{}.{}", component_, field_);
    std::optional<engine::Json> value;
    try {
        value = type.GetField(*component, field_);
    } catch (const engine::FieldValueError& e) {
        return {false, Missing(fmt::format("{} cannot be read: {}", name, e.what()))};
    }
    if (!value)
        return {false, Missing(fmt::format("{} has no field \"{}\" (its fields: {})", component_, field_,
                                           fmt::join(type.FieldNames(), ", ")))};
    Outcome outcome{false, Json(*value)};
    try {
        // The expected value first goes through the field type's own conversion, so both sides are
        // compared in the same form and not as the script happened to write it.
        outcome.passed =
            Alike(outcome.actual, Json(type.NormalFieldValue(field_, engine::Json(expected_), scene).value()), tolerance_);
    } catch (const engine::FieldValueError& e) {
        // passed is still false from the initialisation above; the note tells an expected value of
        // the wrong kind apart from a field that merely differs.
        outcome.note = fmt::format("the expected value does not fit {}: {}", name, e.what());
    }
    return outcome;
}

Json ContentCheck::Actual(const Json& sessionEnd) const
{
    if (subject_ == Subject::SessionEnd)
        return sessionEnd;
    if (subject_ == Subject::Lua) {
        lua::LuaEnv* env = LuaLoader::get_LuaEnv();
        if (!env)
            return Missing("no Lua environment is running");
        try {
            // The parentheses cut the expression down to a single value. Lua's own idea of truth
            // applies: only nil and false fail, so an expression that gives 0 or an empty string
            // passes. For "1 + 1 == 2" the result is {"true": true, "value": "true"}. The chunk
            // name puts the check's line number into Lua's error messages.
            const auto [truth, text] = env->DoString<std::tuple<bool, std::string>>(
                "local value = (" + target_ + ")\nreturn value ~= nil and value ~= false, tostring(value)",
                fmt::format("check line {}", line_));
            return Json{{"true", truth}, {"value", text}};
        } catch (const std::exception& e) {
            return Missing(e.what());
        }
    }
    engine::GameObject* object = engine::InputScript::FindByPath(target_);
    // A missing object is not the same as an inactive one: the error object equals neither true
    // nor false, so an active check that expects false fails here too.
    if (!object)
        return Missing(fmt::format("there is no object at '{}'", target_));
    if (subject_ == Subject::Active)
        return object->get_activeInHierarchy();
    if (auto* text = object->GetComponent<engine::Text>())
        return text->text;
    return Missing(fmt::format("'{}' has no Text component", target_));
}

} // namespace qel::testing
