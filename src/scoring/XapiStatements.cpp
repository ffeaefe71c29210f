/*
 * Builds a session's statements as JSON. From makes one Builder for the session, asks it for a
 * statement per event and then adds the result where there is one. Builder wraps the shared parts,
 * such as actor and registration, around each verb and object. Identity flows one way, from home
 * page and record id to the registration, and from there to the statement ids.
 */
#include "scoring/XapiStatements.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "engine/DateTime.h"
#include "scoring/NameUuid.h"
#include "scoring/RecordFields.h"
#include "scoring/StepTime.h"

namespace qel {

using Json = nlohmann::ordered_json;

namespace {

std::string TrimmedSlash(std::string text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

Json Verb(const char* name)
{
    return {{"id", std::string(XapiStatements::VerbBase) + name}, {"display", {{"en-US", name}}}};
}

Json Activity(const std::string& id, const std::string& name, const char* type)
{
    return {{"objectType", "Activity"},
            {"id", id},
            {"definition", {{"name", {{"zh-CN", name}}}, {"type", std::string("http://adlnet.gov/expapi/activities/") + type}}}};
}

// A fractional value is cut toward zero, 2.9 giving 2; a missing number counts as 0.
std::int64_t Whole(const Json& object, const char* key)
{
    const auto number = RecordFields::Number(object, key);
    if (!number)
        return 0;
    return std::visit([](auto value) { return static_cast<std::int64_t>(value); }, *number);
}

// raw lies within [min, max] as the standard asks, also for more points than the maximum.
Json Score(std::int64_t raw, std::int64_t max)
{
    // For raw 12 of 10 the maximum rises to 12 and scaled is 1; for raw -3 the minimum falls to
    // -3.
    const std::int64_t low = std::min<std::int64_t>(0, raw);
    const std::int64_t high = std::max(max, raw);
    Json score = {{"raw", raw}, {"min", low}, {"max", high}};
    // A high of 0 would divide by zero, and a negative raw is no share of the maximum, so both go
    // without scaled.
    if (high > 0 && raw >= 0)
        score["scaled"] = static_cast<double>(raw) / static_cast<double>(high);
    return score;
}

// Keeps a reference to the session, so a Builder must not outlive it.
class Builder {
public:
    explicit Builder(const XapiSession& session)
        : session_(session), caseIri_(XapiStatements::CaseIri(session)),
          registration_(XapiStatements::Registration(session))
    {
    }

    // The key must be unique within the session, as the id is derived from it and the registration
    // alone.
    Json Statement(const std::string& key, const char* verb, Json object, std::int64_t at) const
    {
        Json context = {{"registration", registration_}};
        // A group names the case as its parent; a statement about the case itself must not, or the
        // case would be its own parent.
        if (object["id"] != caseIri_)
            context["contextActivities"] = {{"parent", Json::array({{{"objectType", "Activity"}, {"id", caseIri_}}})}};
        context["extensions"] = {{TrimmedSlash(session_.homePage) + "/xapi/extensions/institutionNo", session_.institutionNo}};
        return {{"id", NameUuid::From(registration_, key)},
                {"actor", {{"objectType", "Agent"}, {"account", {{"homePage", session_.homePage}, {"name", session_.recordId}}}}},
                {"verb", Verb(verb)},
                {"object", std::move(object)},
                {"context", std::move(context)},
                {"timestamp", XapiStatements::Timestamp(at)}};
    }

    Json Case() const
    {
        return Activity(caseIri_, session_.caseName.empty() ? session_.caseCode : session_.caseName, "simulation");
    }

    Json Group(const Json& group) const
    {
        return Activity(fmt::format("{}/groups/{}", caseIri_, Whole(group, "seq")), RecordFields::Text(group, "title"),
                        "objective");
    }

private:
    const XapiSession& session_;
    std::string caseIri_;
    std::string registration_;
};

} // namespace

// The "case:" prefix keeps the fallback's names apart from those of Registration, which uses the
// same namespace.
std::string XapiStatements::CaseIri(const XapiSession& session)
{
    const std::string base = TrimmedSlash(session.contentBase);
    // Without a content server (a start from built-in content) the case still needs an absolute IRI.
    if (base.empty())
        return "urn:uuid:" + NameUuid::From(NameUuid::PlayerNamespace, "case:" + session.caseCode);
    return base + "/" + session.caseCode;
}

std::string XapiStatements::Registration(const XapiSession& session)
{
    // The line break separates the two parts: without it "ab" with "c" and "a" with "bc" would
    // give one UUID.
    return NameUuid::From(NameUuid::PlayerNamespace, session.homePage + "\n" + session.recordId);
}

std::string XapiStatements::Timestamp(std::int64_t ms)
{
    // Rounds down for times before 1970 too, so the milliseconds stay within 0 to 999: -1 gives
    // second -1 and 999 ms.
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, ms - seconds * 1000);
}

std::string XapiStatements::Duration(std::int64_t seconds)
{
    // A session whose end lies before its start, as after a clock change, gives PT0S.
    return fmt::format("PT{}S", std::max<std::int64_t>(0, seconds));
}

std::int64_t XapiStatements::Now()
{
    return engine::DateTime::UtcMilliseconds();
}

Json XapiStatements::From(const XapiSession& session, const std::optional<Json>& scoreRecord)
{
    const Builder builder(session);
    Json statements = Json::array();
    statements.push_back(builder.Statement("attempted", "attempted", builder.Case(), session.startedAt));
    // The maximum for the whole session, summed from the groups: groups of 10 and 20 with a record
    // score of 24 give 24 of 30, scaled 0.8.
    std::int64_t possible = 0;
    if (scoreRecord) {
        for (const Json& group : RecordFields::List(*scoreRecord, "scoreList")) {
            const std::int64_t score = Whole(group, "score"), max = Whole(group, "maxScore");
            possible += max;
            // An end time that is not a number falls back to the session's end, so the statement
            // still has a timestamp.
            const auto ended = StepTime::Parse(RecordFields::Text(group, "endTime"));
            Json statement = builder.Statement(fmt::format("scored:{}", Whole(group, "seq")), "scored", builder.Group(group),
                                               ended.value_or(session.endedAt));
            statement["result"] = {{"score", Score(score, max)}, {"duration", Duration(Whole(group, "timeUsed"))}};
            statements.push_back(std::move(statement));
        }
    }
    Json completed = builder.Statement("completed", "completed", builder.Case(), session.endedAt);
    completed["result"] = {{"completion", true}, {"duration", Duration((session.endedAt - session.startedAt) / 1000)}};
    if (scoreRecord)
        completed["result"]["score"] = Score(Whole(*scoreRecord, "score"), possible);
    statements.push_back(std::move(completed));
    return statements;
}

} // namespace qel
