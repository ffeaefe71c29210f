// The score and exam records handed to Lua as source text: the chunk loads in the real
// interpreter and gives the record back field by field, texts byte for byte (step titles without
// their line breaks), and the exam duration is a number even when the platform's is not.
#include <string>

#include "ScoringFixture.h"
#include "scoring/LuaSourceText.h"
#include "scoring/QelSetExamData.h"
#include "scoring/QelSetScoreData.h"

namespace qel::testing {
namespace {

// The function-local static lets the test body and the plain-function handler below share one
// answer, since the handler has no fixture to read from. A test assigns it before the update that
// leads to the question. Until a test does so it is a null value, and an assigned answer stays for
// the rest of the process.
Json& ExamAnswer()
{
    static Json answer;
    return answer;
}

// Stands in for the session controller's answer to "StartSetExamData".
void AnswerExamData()
{
    EventManager::ExecuteEvent("SetExamData", ExamAnswer());
}

class LuaTextTest : public ScoringTest {
protected:
    // The handler is registered in the constructor so that it stands before SetUp wakes the exam
    // component. The destructor names the same event and function to take it off again.
    LuaTextTest() { EventManager::RegisterEvent("StartSetExamData", Handler(&AnswerExamData)); }
    ~LuaTextTest() override { EventManager::UnRegisterEvent("StartSetExamData", Handler(&AnswerExamData)); }

    void SetUp() override
    {
        // The base goes first because it creates the Case table and the root, which the functions
        // and the components below are attached to.
        ScoringTest::SetUp();
        // The function gets the chunk's text, loads it and keeps the table.
        Lua("function Case.onScore(text) scoreText = text; score = load(text)() end "
            "function Case.onExam(text) examText = text; exam = load(text)() end");
        scoreData = &Add<QelSetScoreData>("Score", [](QelSetScoreData& s) { s.FunctionName = "onScore"; });
        examData = &Add<QelSetExamData>("Exam", [](QelSetExamData& s) { s.FunctionName = "onExam"; });
        runtime.Frame();
    }

    QelSetScoreData* scoreData = nullptr;
    QelSetExamData* examData = nullptr;
};

TEST_F(LuaTextTest, TheScoreTextGivesTheRecordBackWithStepTitlesOnOneLine)
{
    // The text is unescaped twice, by C++ and then by Lua: \\' reaches Lua as \' and \\n as \n.
    // The first step's title is therefore Don't, CR, LF, stop, LF, and its model keeps a real line
    // break.
    Lua("Case.steps = { {model='It\\'s\\nA', title='Don\\'t\\r\\nstop\\n', score=2, maxScore=3, startTime=1000, endTime=4000},"
        "               {model='B', title='back\\\\slash', score=1, maxScore=1} }");
    root->UpdateView();
    EXPECT_EQ(Lua<std::string>("return score.scoreList[1].scoreItemList[1].title"), "Don'tstop");
    EXPECT_EQ(Lua<std::string>("return score.scoreList[1].title"), "It's\nA");
    EXPECT_EQ(Lua<std::string>("return score.scoreList[2].scoreItemList[1].title"), "back\\slash");
    EXPECT_EQ(Lua<int>("return score.score"), 3);
    EXPECT_EQ(Lua<std::string>("return score.scoreList[1].startTime"), "1000");
    // (4000 - 1000) / 1000 gives 3 seconds.
    EXPECT_EQ(Lua<int>("return score.scoreList[1].scoreItemList[1].timeUsed"), 3);
    EXPECT_EQ(Lua<std::string>("return math.type(score.scoreList[1].seq)"), "integer");
    // The 43 characters end just behind the comma after '4000'. They pin the compact form: no
    // spaces, whole numbers without a fraction, times as quoted texts, and endTime as the first
    // key of a group.
    EXPECT_EQ(Lua<std::string>("return scoreText:sub(1, 43)"), "return {score=3,scoreList={{endTime='4000',");
}

TEST_F(LuaTextTest, EveryTextReadsBackUnchanged)
{
    std::string everyByte;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        everyByte += static_cast<char>(c);
    // Digits right after control characters are the hard case: Lua reads up to three digits in a
    // decimal escape, so a short \0 before 12 would turn into \012. The literal is split for the
    // same reason in C++, and the length 3 keeps the text from ending at its zero byte.
    for (const std::string& text : {std::string("plain"), std::string("'\\'\n\r9"), std::string("\0" "12", 3), everyByte}) {
        LuaSourceText chunk;
        chunk.Text("t", text).OpenList("l").OpenElement().Number("n", 2.5).Close();
        LuaLoader::get_LuaEnv()->Globals().Set("chunk", chunk.Chunk());
        EXPECT_EQ(Lua<std::string>("return load(chunk)().t"), text);
        EXPECT_EQ(Lua<double>("return load(chunk)().l[1].n"), 2.5);
    }
}

TEST_F(LuaTextTest, NothingIsCalledWithoutARecord)
{
    Lua("Case.steps = nil");
    root->UpdateView(); // the builder has read no list: no record
    EXPECT_FALSE(Lua<bool>("return scoreText ~= nil"));
    Lua("Case.steps = {}");
    // An empty list is still a record, with score 0 and no groups, whereas a nil list gives none.
    root->UpdateView();
    EXPECT_EQ(Lua<std::string>("return scoreText"), "return {score=0,scoreList={},}");
}

struct ExamCase {
    const char* name;
    // The JSON placed as the "data" member of the answer.
    const char* data;
    const char* text;
    bool logged;
};

class ExamTextTest : public LuaTextTest, public ::testing::WithParamInterface<ExamCase> {};

TEST_P(ExamTextTest, TheExamTextHoldsTheStartAndANumberOfMinutes)
{
    ExamAnswer() = Json::parse(std::string(R"({"code":200,"message":"ok","data":)") + GetParam().data + "}");
    root->UpdateView();
    EXPECT_EQ(Lua<std::string>("return examText"), GetParam().text);
    EXPECT_TRUE(Lua<bool>("return type(exam.examDuration) == 'number'"));
    // Only "soon" is reported; the text "45" converts silently to 45.
    EXPECT_EQ(ErrorsLogged(), GetParam().logged ? 1u : 0u);
    EXPECT_EQ(Logged("Case/Exam: the exam data's examDuration 'soon' is not a number; the exam text holds 0"),
              GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExamTextTest,
    ::testing::Values(ExamCase{"Numbers", R"({"examStartTime":1700000000000,"examDuration":90})",
                               "return {examStartTime='1700000000000',examDuration=90,}", false},
                      ExamCase{"Texts", R"({"examStartTime":"17:00","examDuration":"45"})",
                               "return {examStartTime='17:00',examDuration=45,}", false},
                      ExamCase{"NotANumber", R"({"examStartTime":"x'y","examDuration":"soon"})",
                               "return {examStartTime='x\\'y',examDuration=0,}", true}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace qel::testing
