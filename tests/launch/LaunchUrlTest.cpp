// The command-line launch: percent-decoding, the query's pairs, and the session built from them.
#include <string>
#include <vector>

#include <cctype>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "launch/LaunchUrl.h"
#include "launch/LaunchUrlError.h"
#include "launch/PercentDecode.h"

using namespace qel;

namespace {

// Follows a launch URL from its percent-escapes through its query pairs to the finished session.
// PercentDecode and LaunchUrl::ParseQuery are tested alone first, then LaunchUrl::Read takes the
// whole argument list, with the URL as the second argument. Module, type and examId come from the
// query, the remaining session values from the JSON in its params value. This constant is that
// JSON, and Encoded makes it fit for a query.
const std::string Params =
    R"({"access":{"signSecret":"secret-key-123","token":"tok-abc-999","apiUrl":"https://api.example/v1","insNo":"INS-7"},)"
    R"("animationModelUrl":"https://cdn.example/c/MT0003","code":"MT0003","id":"rec-1","caseId":"c-4"})";

// Escapes each byte except letters, digits, '-', '.' and '_', so that no '&', '=' or '%' of the
// JSON is taken for query syntax: '{' becomes %7B. The unsigned char matters, since std::isalnum
// is undefined for negative values, which UTF-8 bytes can be in a plain char.
std::string Encoded(std::string_view text)
{
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_')
            out.push_back(static_cast<char>(c));
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

TEST(PercentDecode, DecodesEscapesAndKeepsEverythingElse)
{
    // A '%' without two hex digits after it stays as it is, and reading goes on at the very next
    // character: in "%%41" the first '%' is kept and %41 still becomes 'A'. A '+' is not turned
    // into a space.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a%20b", "a b"},       {"%7B%22k%22%3A1%7D", R"({"k":1})"}, {"%e4%bd%a0", "你"},
        {"a+b", "a+b"},         {"100%", "100%"},                    {"%4", "%4"},
        {"%zz%41", "%zzA"},     {"%%41", "%A"},                      {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PercentDecode(in), out) << in;
}

TEST(LaunchUrl, QueryPairsKeepTheFirstNonEmptyValue)
{
    // The empty module does not block the later module=2, whereas id=9 comes too late. A part
    // without '=' is dropped. Splitting precedes decoding, so the escaped '&' and '=' stay inside
    // x, and y is split at its first '=' alone.
    const UrlInfo info = LaunchUrl::ParseQuery("qel://start?id=1&module=&module=2&id=9&bare&type=%33&x=a%26b%3Dc&y=p=q");
    const UrlInfo expected = {{"id", "1"}, {"module", "2"}, {"type", "3"}, {"x", "a&b=c"}, {"y", "p=q"}};
    EXPECT_EQ(info, expected);
}

TEST(LaunchUrl, BuildsTheSessionFromTheQuery)
{
    // The id in the query must be present but does not become the session's id, which is "rec-1"
    // from params.
    const std::string url = "qel://start?id=ignored&module=3&type=3&examId=exam-5&params=" + Encoded(Params);
    const LaunchUrl launch = LaunchUrl::Read({"qel-player", url});
    const HttpInfo expected("https://api.example/v1", "secret-key-123", "tok-abc-999", "rec-1", 3, 3, "exam-5", "MT0003",
                            "https://cdn.example/c/MT0003", std::nullopt, "INS-7");
    EXPECT_EQ(launch.httpInfo, expected);
    EXPECT_EQ(launch.urlInfo.at("examId"), "exam-5");

    const LaunchUrl noExam = LaunchUrl::Read({"qel-player", "qel://start?id=1&module=1&type=2&params=" + Encoded(Params)});
    EXPECT_FALSE(noExam.httpInfo.examId.has_value());
}

TEST(LaunchUrl, UnusableUrlsFailWithTheirLogLineAndWarning)
{
    struct Case {
        std::vector<std::string> arguments;
        LaunchUrlFailure failure;
        std::string_view logText;
        std::string_view warning;
    };
    const std::string params = "&params=" + Encoded(Params);
    // The cases below hold string_views, so this string has to outlive them.
    const std::string missing = "Url参数中/id/module/type/params有数据不存在，退出软件";
    const std::vector<Case> cases = {
        {{"qel-player"}, LaunchUrlFailure::NoArgument, "没有URL参数", "请至虚拟仿真平台账号登录使用！"},
        {{"qel-player", "qel://start"}, LaunchUrlFailure::NoQuery, "Url参数切割?错误", "请至虚拟仿真平台账号登录使用！"},
        {{"qel-player", "qel://start?id=1"}, LaunchUrlFailure::TooFewPairs, "Url参数切割&错误", "请至虚拟仿真平台账号登录使用！"},
        {{"qel-player", "qel://start?module=1&type=2" + params}, LaunchUrlFailure::MissingData, missing, "URL数据缺失！"},
        {{"qel-player", "qel://start?id=1&module=&type=2" + params}, LaunchUrlFailure::MissingData, missing, "URL数据缺失！"},
        {{"qel-player", "qel://start?id=1&module=one&type=2" + params}, LaunchUrlFailure::MissingData, missing, "URL数据缺失！"},
        {{"qel-player", "qel://start?id=1&module=1&type=2"}, LaunchUrlFailure::MissingData, missing, "URL数据缺失！"},
        {{"qel-player", "qel://start?id=1&module=1&type=2&params=" + Encoded(R"({"code":"MT0003"})")},
         LaunchUrlFailure::MissingData, missing, "URL数据缺失！"},
        {{"qel-player", "qel://start?id=1&module=1&type=2&params=" + Encoded(R"({"access":"x"})")},
         LaunchUrlFailure::MissingData, missing, "URL数据缺失！"},
        {{"qel-player", "qel://start?id=1&module=1&type=2&params=%7Bnot-json"}, LaunchUrlFailure::MissingData, missing,
         "URL数据缺失！"},
    };
    for (const auto& c : cases) {
        // The first case has no second argument to show.
        const std::string shown = c.arguments.size() > 1 ? c.arguments[1] : "(no URL)";
        try {
            LaunchUrl::Read(c.arguments);
            ADD_FAILURE() << shown << " accepted";
        } catch (const LaunchUrlError& e) {
            EXPECT_EQ(e.Failure(), c.failure) << shown;
            EXPECT_EQ(e.LogText(), c.logText) << shown;
            EXPECT_EQ(e.WarningText(), c.warning) << shown;
        }
    }
}

} // namespace
