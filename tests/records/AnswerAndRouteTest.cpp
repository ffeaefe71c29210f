// Reading platform answers, filling routes, and the texts that are sent and signed.
#include <gtest/gtest.h>

#include "RecordsFixture.h"
#include "records/EmHttpVerb.h"
#include "records/GetRecord.h"
#include "records/PlatformAnswer.h"
#include "records/PutRecord.h"

namespace qel {
namespace {

TEST(PlatformAnswers, OnlyCodeZeroInTextFormIsAccepted)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {R"({"code":0})", true},          {R"({"code":"0"})", true},      {R"({"code":"00"})", false},
        {R"({"code":0.0})", false},       {R"({"code":700})", false},     {R"({"message":"ok"})", false},
        {R"([{"code":0}])", false},       {"<html>0</html>", false},      {"", false},
        {R"({"code":null})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformAnswer::Parse(c.text).IsAccepted(), c.accepted) << c.text;
}

TEST(PlatformAnswers, RefusalsGiveTheirCodeAndMessageOrAGenericText)
{
    const auto token = PlatformAnswer::Parse(R"({"code":"700","message":"登录过期"})");
    EXPECT_EQ(token.Code(), 700);
    EXPECT_EQ(token.MessageOrGeneric(), "登录过期");
    const auto noMessage = PlatformAnswer::Parse(R"({"code":500})");
    EXPECT_EQ(noMessage.MessageOrGeneric(), PlatformAnswer::GenericRefusalText);
    const auto array = PlatformAnswer::Parse(R"([1,2])");
    EXPECT_EQ(array.Code(), std::nullopt);
    EXPECT_EQ(array.MessageOrGeneric(), PlatformAnswer::GenericRefusalText);
    // A code must be a number to its end, so "7x" gives none rather than 7.
    EXPECT_EQ(PlatformAnswer::Parse(R"({"code":"7x"})").Code(), std::nullopt);
    EXPECT_TRUE(PlatformAnswer::Parse(R"({"code":401,"message":"签名验证失败"})").IsSignatureFailure());
    // The message is compared exactly; one trailing space is enough for it not to count as a
    // signature failure.
    EXPECT_FALSE(PlatformAnswer::Parse(R"({"code":401,"message":"签名验证失败 "})").IsSignatureFailure());
}

// Spaces and line breaks around the text are ignored, but a tab is not, and then the first and
// last characters must be a matching pair of brackets. A lone opening brace has no partner and
// fails.
TEST(PlatformAnswers, OnlyFramedTextCanBeAJsonAnswer)
{
    const struct {
        const char* text;
        bool json;
    } cases[] = {
        {"", false}, {" \r\n", false}, {"{", false}, {"{}", true}, {" \n[1]\r\n", true},
        {"<html></html>", false}, {"{]", false}, {"\t{}", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformAnswer::LooksLikeJson(c.text), c.json) << c.text;
}

TEST(Routes, FillEveryPlaceholderAndDropUnsetOnes)
{
    // An empty value removes its placeholder but leaves the slash before it, so the route ends in
    // "/record/".
    EXPECT_EQ(Webrequest::FillRoute("/exam/{id}/record/{examTrainingProjectId}", "12", "", ""), "/exam/12/record/");
    EXPECT_EQ(Webrequest::FillRoute("/training-project/{id}/record/{type}", "31", "2", ""), "/training-project/31/record/2");
    EXPECT_EQ(Webrequest::FillRoute("/{id}/{id}", "7", "", ""), "/7/7");
    // A value cannot add segments or a query of its own.
    EXPECT_EQ(Webrequest::FillRoute("/record/{id}", "../x?y=1", "", ""), "/record/..%2Fx%3Fy%3D1");
}

class ActivatedRoutes : public testing::RecordsFixture {};

TEST_F(ActivatedRoutes, ASecondActivationWithoutANewTemplateChangesNothing)
{
    auto& request = Make<Webrequest>("http://127.0.0.1:1", "/exam/{id}/record/{examTrainingProjectId}");
    // The ID must be set before the activation, which is when the route is filled.
    request.ID = "12";
    Activate(request);
    EXPECT_EQ(request.MethodName, "/exam/12/record/");
    request.get_gameObject().SetActive(false);
    // The first activation replaced the template in MethodName by the filled route. No placeholder
    // is left for 99, so the old id stays until a new template is assigned.
    request.ID = "99";
    Activate(request);
    EXPECT_EQ(request.MethodName, "/exam/12/record/");
}

TEST(Records, AreSentWithEverySpaceAndLineBreakRemoved)
{
    const auto record = nlohmann::ordered_json::parse(R"({"name":"Step one","note":"a\r\nb","score":5})");
    // Spaces go even from inside values, so "Step one" becomes "Stepone". The line break in the
    // note survives because in the written JSON it is the escape \r\n, not a real break.
    EXPECT_EQ(PutRecord::CompactRecord(record), R"({"name":"Stepone","note":"a\r\nb","score":5})");
    const auto lines = nlohmann::ordered_json{{"steps", {{{"title", "x y"}}}}};
    EXPECT_EQ(PutRecord::CompactRecord(lines), R"({"steps":[{"title":"xy"}]})");
}

// The query percent-encodes values, a space becoming %20, while the body keeps them as they are.
// An empty value still appears in both, as "empty=" and as an empty string.
TEST(VersionCheck, QueryAndBodyComeFromThePairsInOrder)
{
    const GetRecord::Pairs pairs{{"version", "3.1"}, {"channel", "a b"}, {"empty", ""}};
    EXPECT_EQ(GetRecord::Query(pairs), "version=3.1&channel=a%20b&empty=");
    EXPECT_EQ(GetRecord::Body(pairs), R"({"version":"3.1","channel":"a b","empty":""})");
}

TEST(Verbs, HaveTheirNamesAndNumbers)
{
    EXPECT_EQ(VerbName(EmHttpVerb::CREATE), "CREATE");
    // The numbers are pinned, so adding or moving a verb in front of these fails here. A number
    // without a verb throws instead of giving an empty name.
    EXPECT_EQ(static_cast<int>(EmHttpVerb::DELETE), 5);
    EXPECT_EQ(static_cast<int>(EmHttpVerb::PUT), 3);
    EXPECT_THROW(VerbName(static_cast<EmHttpVerb>(9)), std::invalid_argument);
}

} // namespace
} // namespace qel
