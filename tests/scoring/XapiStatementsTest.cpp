// The statements a session's score record earns: stated in full (ids aside), valid by the
// standard's rules, the same ids for the same session, and faults the validator itself finds.
#include <set>
#include <string>

#include "ScoringFixture.h"
#include "XapiValidator.h"
#include "scoring/NameUuid.h"
#include "scoring/XapiStatements.h"

namespace qel::testing {
namespace {

// The content base ends with a slash here, and the expected ids still have a single one before the
// case code. The session lasts 125500 ms.
const XapiSession session{.homePage = "https://platform.test",
                          .recordId = "31",
                          .contentBase = "https://cdn.test/content/",
                          .caseCode = "MT0002",
                          .caseName = "静脉输液",
                          .institutionNo = "H-0042",
                          .startedAt = 1700000000000,
                          .endedAt = 1700000125500};

// The argument is a copy, so the caller's statements keep their ids for the validator.
Json WithoutIds(Json statements)
{
    for (Json& statement : statements)
        statement.erase("id");
    return statements;
}

Json Expected()
{
    // The registration is taken from the code under test, because it is derived from the session.
    // That it differs between sessions is checked in a test further down.
    const std::string registration = XapiStatements::Registration(session);
    const Json actor = {{"objectType", "Agent"}, {"account", {{"homePage", "https://platform.test"}, {"name", "31"}}}};
    const Json extensions = {{"https://platform.test/xapi/extensions/institutionNo", "H-0042"}};
    const Json caseActivity = {{"objectType", "Activity"},
                               {"id", "https://cdn.test/content/MT0002"},
                               {"definition",
                                {{"name", {{"zh-CN", "静脉输液"}}}, {"type", "http://adlnet.gov/expapi/activities/simulation"}}}};
    // The id is built from the group's number and not its title, so two groups with the same title
    // remain separate activities.
    const auto group = [&](int seq, const char* title) {
        return Json{{"objectType", "Activity"},
                    {"id", "https://cdn.test/content/MT0002/groups/" + std::to_string(seq)},
                    {"definition", {{"name", {{"zh-CN", title}}}, {"type", "http://adlnet.gov/expapi/activities/objective"}}}};
    };
    // Group statements name the case as their parent by type and id alone, without its definition.
    // Statements about the case itself have no parent and use caseContext.
    const Json parentContext = {
        {"registration", registration},
        {"contextActivities", {{"parent", Json::array({{{"objectType", "Activity"}, {"id", "https://cdn.test/content/MT0002"}}})}}},
        {"extensions", extensions}};
    const Json caseContext = {{"registration", registration}, {"extensions", extensions}};
    const auto verb = [](const char* name) {
        return Json{{"id", std::string("http://adlnet.gov/expapi/verbs/") + name}, {"display", {{"en-US", name}}}};
    };
    // A group's timestamp is its end: the first ends 10.5 s after the start, at 22:13:30.500. Its
    // duration adds the truncated step times, 4 + 6 = 10 s, and 8 of 10 points scale to 0.8. The
    // case total adds the record's own maxima, 10 + 7 = 17; with the second group's widened 9 it
    // would be 19. The whole session of 125.5 s truncates to PT125S.
    return Json::array({
        {{"actor", actor}, {"verb", verb("attempted")}, {"object", caseActivity}, {"context", caseContext},
         {"timestamp", "2023-11-14T22:13:20.000Z"}},
        {{"actor", actor}, {"verb", verb("scored")}, {"object", group(1, "Preparation")}, {"context", parentContext},
         {"timestamp", "2023-11-14T22:13:30.500Z"},
         {"result", {{"score", {{"raw", 8}, {"min", 0}, {"max", 10}, {"scaled", 0.8}}}, {"duration", "PT10S"}}}},
        {{"actor", actor}, {"verb", verb("scored")}, {"object", group(2, "Puncture")}, {"context", parentContext},
         {"timestamp", "2023-11-14T22:14:00.000Z"},
         // Points beyond the maximum widen max, so that raw stays within it.
         {"result", {{"score", {{"raw", 9}, {"min", 0}, {"max", 9}, {"scaled", 1.0}}}, {"duration", "PT9S"}}}},
        {{"actor", actor}, {"verb", verb("completed")}, {"object", caseActivity}, {"context", caseContext},
         {"timestamp", "2023-11-14T22:15:25.500Z"},
         {"result", {{"completion", true}, {"duration", "PT125S"}, {"score", {{"raw", 17}, {"min", 0}, {"max", 17}, {"scaled", 1.0}}}}}},
    });
}

class XapiStatementsTest : public ScoringTest {
protected:
    // The record comes from the real builder, not from a literal. Submit expects exactly one
    // record to have arrived since the test began, so a test calls this once and reuses the
    // result.
    Json Record()
    {
        // The second group starts 20.5 s after the first one ends; that gap belongs to neither
        // group's duration.
        return Submit("{ {model='Preparation', title='Wash hands', score=5, maxScore=5, startTime=1700000000000, endTime=1700000004000},"
                      "  {model='Preparation', title='Check the order', score=3, maxScore=5, startTime=1700000004000, endTime=1700000010500},"
                      "  {model='Puncture', title='Insert the cannula', score=9, maxScore=7, startTime=1700000031000, endTime=1700000040000} }");
    }
};

TEST_F(XapiStatementsTest, TheRecordEarnsAttemptedScoredPerGroupAndCompleted)
{
    const Json statements = XapiStatements::From(session, Record());
    // Objects of ordered_json are equal only when their keys stand in the same order, so Expected
    // has to list them as the code writes them.
    EXPECT_EQ(WithoutIds(statements), Expected()) << statements.dump(2);
    for (const Json& statement : statements)
        EXPECT_EQ(XapiValidator::Faults(statement), std::vector<std::string>{}) << statement.dump(2);
}

TEST_F(XapiStatementsTest, IdsAreUuidsThatTheSameSessionGivesAgain)
{
    const Json record = Record();
    const Json first = XapiStatements::From(session, record);
    const Json again = XapiStatements::From(session, record);
    std::set<std::string> ids;
    // Every id must match its counterpart from the second run. The set then shows that the ids
    // also differ within one batch, since a repeated id would make it smaller than the batch.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]["id"], again[i]["id"]);
        ids.insert(first[i]["id"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), first.size());
    XapiSession other = session;
    // Changing the record id alone must change both the statement ids and the registration.
    other.recordId = "32";
    EXPECT_NE(XapiStatements::From(other, record)[0]["id"], first[0]["id"]);
    EXPECT_NE(XapiStatements::Registration(other), XapiStatements::Registration(session));
    // The RFC 4122 example: the DNS namespace and "www.example.com".
    EXPECT_EQ(NameUuid::From("6ba7b810-9dad-11d1-80b4-00c04fd430c8", "www.example.com"),
              "2ed6657d-e927-568b-95e1-2665a8aea6a2");
}

TEST_F(XapiStatementsTest, WithoutARecordOrAContentServerTheStatementsAreStillValid)
{
    XapiSession local = session;
    local.contentBase.clear();
    local.caseName.clear();
    const Json statements = XapiStatements::From(local, std::nullopt);
    // Just attempted and completed; the scored statements come from the record's groups, and there
    // is no record.
    ASSERT_EQ(statements.size(), 2u);
    // With an empty name the case code stands in for it.
    EXPECT_EQ(statements[0]["object"]["definition"]["name"]["zh-CN"], "MT0002");
    // Without a content base there is no web address to build on, so the activity gets a UUID URN,
    // which still passes as an absolute IRI.
    EXPECT_TRUE(statements[0]["object"]["id"].get<std::string>().starts_with("urn:uuid:"));
    EXPECT_FALSE(statements[1]["result"].contains("score"));
    for (const Json& statement : statements)
        EXPECT_EQ(XapiValidator::Faults(statement), std::vector<std::string>{}) << statement.dump(2);
}

TEST_F(XapiStatementsTest, TheValidatorFindsMissingAndForbiddenProperties)
{
    // Starts from a valid attempted statement and breaks it one property at a time.
    Json statement = XapiStatements::From(session, std::nullopt)[0];
    statement.erase("verb");
    // The actor already has an account, so the mbox makes two identifiers where one is allowed.
    statement["actor"]["mbox"] = "mailto:learner@example.test";
    statement["result"] = {{"score", {{"raw", 5}, {"min", 0}, {"max", 4}, {"scaled", 1.5}}}, {"duration", "10 s"}};
    statement["stamp"] = 1;
    statement["id"] = "not-a-uuid";
    // The vectors are compared in order, so this list follows the validator's path: unknown keys,
    // required keys, then id, actor and result, with the duration before the score. Rearranging
    // the checks in the validator means rearranging this list.
    EXPECT_EQ(XapiValidator::Faults(statement),
              (std::vector<std::string>{"statement.stamp: is not a property of the standard", "statement.verb: is required",
                                        "statement.id: is not a UUID",
                                        "statement.actor: does not have exactly one inverse functional identifier",
                                        "statement.result.duration: is not an ISO 8601 duration",
                                        "statement.result.score.scaled: is outside -1..1",
                                        "statement.result.score.raw: is more than max"}));
}

} // namespace
} // namespace qel::testing
