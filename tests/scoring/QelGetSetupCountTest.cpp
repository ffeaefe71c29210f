// The score record built from the scripts' step tables through the submit flag: grouping of
// consecutive models, grades, times, sums and the keys in their order, and what it does with
// steps whose fields are missing or are not numbers.
#include <string>

#include "ScoringFixture.h"

namespace qel::testing {
namespace {

// One row of the table: the steps are a Lua array constructor that Submit assigns to Case.steps,
// and just the listed places of the record are compared.
struct RecordCase {
    const char* name;
    const char* steps;
    // JSON pointer into the record, and the value expected there.
    std::vector<std::pair<const char*, Json>> expected;
};

// Worked numbers: 6999 - 2000 is 4.999 s and truncates to 4, while 500 ms would truncate to 0 and
// is raised to 1. A group adds up its steps' times, so 3 s and 8 s give 11 although the earliest
// start and latest end lie only 8 s apart. Two steps expect 10 each, hence 20. Grades compare
// converted whole numbers: '4' and 4.5 both become 4, which counts as full marks, while 6 out of 5
// does not. Lua's \255 is the byte FF, which comes back as U+FFFD, the bytes EF BF BD.
const std::vector<RecordCase> recordCases = {
    {"ConsecutiveModelsShareAGroup",
     "{ {model='A', title='a1'}, {model='A', title='a2'}, {model='B', title='b'}, {model='A', title='a3'} }",
     {{"/scoreList/0/title", "A"}, {"/scoreList/1/title", "B"}, {"/scoreList/2/title", "A"},
      {"/scoreList/0/seq", 1}, {"/scoreList/1/seq", 2}, {"/scoreList/2/seq", 3},
      {"/scoreList/0/scoreItemList/0/seq", 1}, {"/scoreList/0/scoreItemList/1/seq", 2},
      {"/scoreList/0/scoreItemList/1/title", "a2"}, {"/scoreList/2/scoreItemList/0/seq", 1}}},
    {"FullMarksAloneAreExcellent",
     "{ {model='A', title='s', score=5, maxScore=5}, {model='A', title='t', score=3, maxScore=5} }",
     {{"/scoreList/0/scoreItemList/0/evaluation", "优秀"}, {"/scoreList/0/scoreItemList/1/evaluation", "一般"},
      {"/scoreList/0/score", 8}, {"/scoreList/0/maxScore", 10}, {"/scoreList/0/evaluation", "一般"},
      {"/scoreList/0/expectTime", 20}}},
    {"MoreThanTheMaximumIsAverage", "{ {model='A', title='s', score=6, maxScore=5} }",
     {{"/scoreList/0/scoreItemList/0/evaluation", "一般"}, {"/scoreList/0/evaluation", "一般"}}},
    {"TimeUsedTruncatesAndIsNeverZero",
     "{ {model='A', title='s', startTime=2000, endTime=6999}, {model='B', title='t', startTime='2000', endTime='2500'} }",
     {{"/scoreList/0/scoreItemList/0/timeUsed", 4}, {"/scoreList/1/scoreItemList/0/timeUsed", 1},
      {"/scoreList/0/timeUsed", 4}, {"/scoreList/1/timeUsed", 1}}},
    {"GroupTimesAreTheEarliestStartAndLatestEnd",
     "{ {model='A', title='s', startTime=2000, endTime=5000}, {model='A', title='t', startTime=1000, endTime=9000} }",
     {{"/scoreList/0/startTime", "1000"}, {"/scoreList/0/endTime", "9000"}, {"/scoreList/0/timeUsed", 11}}},
    {"TheRootScoreAddsTheGroups",
     "{ {model='A', title='s', score=5, maxScore=5}, {model='A', title='t', score=3, maxScore=5},"
     "  {model='B', title='u', score=7, maxScore=7} }",
     {{"/score", 15}, {"/scoreList/1/score", 7}, {"/scoreList/1/evaluation", "优秀"}}},
    {"AMissingStartTakesTheEnd", "{ {model='A', title='s', endTime=4000, repeatCount=2} }",
     {{"/scoreList/0/scoreItemList/0/startTime", "4000"}, {"/scoreList/0/scoreItemList/0/timeUsed", 1},
      {"/scoreList/0/startTime", "4000"}, {"/scoreList/0/repeatCount", 2}}},
    {"ScoresConvertAsBoundValues", "{ {model='A', title='s', score='4', maxScore=4.5, repeatCount=true} }",
     {{"/scoreList/0/scoreItemList/0/score", 4}, {"/scoreList/0/scoreItemList/0/maxScore", 4},
      {"/scoreList/0/scoreItemList/0/repeatCount", 1}, {"/scoreList/0/scoreItemList/0/evaluation", "优秀"}}},
    {"TextsThatAreNotUtf8AreRepaired", "{ {model='A\\255', title='a\\255b'} }",
     {{"/scoreList/0/scoreItemList/0/title", "a\xEF\xBF\xBD" "b"}, {"/scoreList/0/title", "A\xEF\xBF\xBD"}}},
    {"EntriesThatAreNoTablesAreSkipped", "{ 'x', {model='A', title='s'}, 5, {model='A', title='t'} }",
     {{"/scoreList/0/scoreItemList/1/title", "t"}, {"/scoreList/0/scoreItemList/1/seq", 2}}},
};

class RecordCaseTest : public ScoringTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordCaseTest, TheRecordHoldsWhatTheStepsEarn)
{
    const Json record = Submit(GetParam().steps);
    // A path that the record lacks reads as null, so a missing key shows up as a failed comparison
    // with its pointer and does not end the test with an exception.
    for (const auto& [pointer, value] : GetParam().expected)
        EXPECT_EQ(record.value(Json::json_pointer(pointer), Json()), value) << pointer;
}

INSTANTIATE_TEST_SUITE_P(Steps, RecordCaseTest, ::testing::ValuesIn(recordCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScoringTest, TheRecordHasEveryKeyInItsOrderAndIsLoggedIndented)
{
    // The childId is given here but is no part of the record; it serves the log messages.
    const Json record = Submit("{ {model='Prepare', title='Wash hands', childId='c1', score=5, maxScore=5,"
                               " repeatCount=1, startTime='1000', endTime='4000'} }");
    // ordered_json keeps the keys in insertion order, so comparing the dumped text checks the
    // order as well as the values. A step and its group share the same keys, the group having
    // scoreItemList in addition.
    EXPECT_EQ(record.dump(),
              R"({"score":5,"scoreList":[{"endTime":"4000","evaluation":"优秀","expectTime":10,"maxScore":5,)"
              R"("repeatCount":1,"score":5,"scoreItemList":[{"endTime":"4000","evaluation":"优秀","expectTime":10,)"
              R"("maxScore":5,"repeatCount":1,"score":5,"scoringModel":"赋分模型","seq":1,"startTime":"1000",)"
              R"("timeUsed":3,"title":"Wash hands"}],"scoringModel":"赋分模型","seq":1,"startTime":"1000",)"
              R"("timeUsed":3,"title":"Prepare"}]})");
    // The log holds the same record with an indentation of two spaces.
    EXPECT_TRUE(Logged(record.dump(2)));
    EXPECT_EQ(ErrorsLogged(), 0u);
}

TEST_F(ScoringTest, EmptyModelsAndTitlesAreLoggedAndStillCounted)
{
    // The first step lacks a model, the second has neither model nor title, and the third lacks
    // only its title. All three still add their points: 1 + 2 + 3 = 6.
    const Json record = Submit("{ {title='s', childId='c1', score=1, maxScore=1}, {title='', childId='c2', score=2, maxScore=2},"
                               "  {model='A', childId='c3', score=3, maxScore=3} }");
    // Every step with an empty model starts a group of its own.
    ASSERT_EQ(record["scoreList"].size(), 3u);
    // The size is asserted beforehand because indexing a const array past its end is not checked
    // by the library.
    EXPECT_EQ(record["scoreList"][0]["title"], "");
    EXPECT_EQ(record["score"], 6);
    // This counts log lines that equal the text exactly, not lines that contain it.
    EXPECT_EQ(std::ranges::count(log, " 有空值"), 2);
    // The messages end with the step's childId, which is how an author finds the step.
    EXPECT_TRUE(Logged("is emptyc2"));
    EXPECT_TRUE(Logged("is emptyc3"));
}

TEST_F(ScoringTest, TimesThatAreNoNumbersCountAsOneSecondAndZeroInTheGroup)
{
    // The step called 'bad' has two proper numbers and earns (8000 - 3000) / 1000 = 5 seconds. The
    // step 'none' has no times at all, and 'text' has a start that does not convert.
    const Json record = Submit("{ {model='A', title='s', childId='bad', startTime=3000, endTime=8000},"
                               "  {model='A', title='t', childId='none'},"
                               "  {model='A', title='u', childId='text', startTime='soon', endTime=9000} }");
    const Json& steps = record["scoreList"][0]["scoreItemList"];
    EXPECT_EQ(steps[0]["timeUsed"], 5);
    EXPECT_EQ(steps[1]["timeUsed"], 1);
    EXPECT_EQ(steps[2]["timeUsed"], 1);
    EXPECT_TRUE(Logged("step none: its start time '' and end time '' are not both numbers of milliseconds; it counts "
                       "with time used 1"));
    EXPECT_TRUE(Logged("step text: its start time 'soon' and end time '9000' are not both numbers of milliseconds; "
                       "it counts with time used 1"));
    // One message for each of the two steps with unusable times, and none for the first.
    EXPECT_EQ(ErrorsLogged(), 2u);
    // 'soon' counts as 0, earlier than 3000; the empty times of the second step take no part.
    EXPECT_EQ(record["scoreList"][0]["startTime"], "soon");
    // The third step's end still competes for the latest end, 9000 against 8000, although its
    // start is no number.
    EXPECT_EQ(record["scoreList"][0]["endTime"], "9000");
    // The sum of the steps, 5 + 1 + 1, and not the span between the group's start and end.
    EXPECT_EQ(record["scoreList"][0]["timeUsed"], 7);
}

TEST_F(ScoringTest, AStepListBeyondTheLimitIsScoredOnItsFirstSteps)
{
    // Submit places the text behind "Case.steps = ", where Lua needs an expression, so the loop
    // sits in a function that is called on the spot. Each step earns one point, which makes the
    // score equal to the number of steps scored.
    const Json record = Submit("(function() local t = {} for i = 1, 10001 do t[i] = {model='A', title='s', score=1, maxScore=1} end "
                               "return t end)()");
    EXPECT_EQ(record["score"], 10000);
    EXPECT_TRUE(Logged("Case/Count: the step list steps has 10001 entries; only the first 10000 are scored"));
}

TEST_F(ScoringTest, EveryPassWithTheFlagSetSubmitsAndNoneWithoutIt)
{
    Lua("Case.steps = { {model='A', title='s', score=1, maxScore=2} }");
    // The fixture leaves the flag false, so this pass reads the list but submits nothing.
    root->UpdateView();
    EXPECT_TRUE(Received().empty());
    // The text 'True' reads as a boolean here, with its capital letter.
    Lua("Case.submit = 'True'");
    root->UpdateView();
    // The flag stays set and the list unchanged, yet the second pass submits again: it is the
    // state of the flag that counts, not its change.
    root->UpdateView();
    EXPECT_EQ(Received().size(), 2u);
    // A flag that does not read as a boolean, or a missing list, submits nothing.
    Lua("Case.submit = 'yes'");
    root->UpdateView();
    Lua("Case.submit = true; Case.steps = nil");
    root->UpdateView();
    // Still the two records from before, after both the unreadable flag and the missing list.
    EXPECT_EQ(Received().size(), 2u);
}

TEST_F(ScoringTest, ASubmitWithoutATableUsesTheListLastRead)
{
    // Raising the event directly goes past the watcher and hands the builder a handle that refers
    // to no table.
    EventManager::ExecuteEvent("Submit", lua::LuaTable());
    EXPECT_TRUE(Received().empty()); // nothing read yet: no record
    Lua("Case.steps = { {model='A', title='s', score=3, maxScore=3} }");
    root->UpdateView();
    // The flag is now set while the path holds a text. The builder falls back to the list of the
    // pass before, so the record has that list's 3 points.
    Lua("Case.steps = 'not a list'; Case.submit = true");
    root->UpdateView();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0]["score"], 3);
}

TEST_F(ScoringTest, TheComponentsStopListeningWhenDestroyed)
{
    Lua("Case.steps = { {model='A', title='s'} }");
    root->UpdateView();
    // Only the builder's object goes. The watcher lives on and still sees the flag, so a builder
    // that had stayed registered for "Submit" would be called after its destruction.
    engine::Object::DestroyImmediate(&counter->get_gameObject());
    Lua("Case.submit = true");
    root->UpdateView();
    EXPECT_TRUE(Received().empty());
}

TEST_F(ScoringTest, ScriptsReachTheListAndPatchTheAnswer)
{
    Lua("Case.steps = { {model='A', title='s'}, {model='B', title='t'} }");
    root->UpdateView();
    LuaLoader::get_LuaEnv()->Globals().Set("counter", counter);
    EXPECT_EQ(Lua<int>("return #counter.LuaTables"), 2);
    EXPECT_TRUE(Lua<bool>("return native.QelBindSetupSubmit ~= nil and native.QelSetScoreData ~= nil and "
                          "native.QelSetExamData ~= nil"));
    // The Lua function takes the place of the C++ method on the class and receives the component
    // and the submitted table.
    Lua("native.hotfix(native.QelGetSetupCount, 'OnSetupSubmit', function(self, tab) patched = #tab end)");
    EventManager::ExecuteEvent("Submit", Lua<lua::LuaTable>("return { {}, {}, {} }"));
    // Takes the patch off the class again, so that it does not outlast this test.
    Lua("native.hotfix(native.QelGetSetupCount, 'OnSetupSubmit', nil)");
    EXPECT_EQ(Lua<int>("return patched"), 3);
    // The replacement only counts the three entries; as the method's own body did not run, no
    // record was raised.
    EXPECT_TRUE(Received().empty());
}

} // namespace
} // namespace qel::testing
