// Launch input is read within its size and depth limits: deeper, larger or out-of-range input is
// refused with a short reason that quotes nothing of it, and repeated
// members read as the ordinary reader reads them.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "launch/BoundedJson.h"
#include "launch/BoundedJsonError.h"
#include "launch/LaunchMessage.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchUrl.h"
#include "launch/LaunchUrlError.h"

using namespace qel;

namespace {

// Feeds oversized, overly deep and overflowing JSON to the bounded reader, first through
// BoundedJson::Parse with limits set by the test, then through LaunchMessage::Parse and
// LaunchUrl::Read, which apply 65536 bytes and 16 levels. Nested(n) supplies n levels in 2n bytes,
// and MessageWithId plants raw text in an otherwise complete message. Refusals are checked by the
// reason in the exception, accepted input against nlohmann's own reader.
std::string Nested(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// A complete launch message whose "id" is given as raw JSON text.
std::string MessageWithId(const std::string& idJson)
{
    // The id goes in without quotes or escaping, so it can be a number too large to hold. The text
    // before it is 102 bytes long, and the error positions expected further down depend on that.
    return R"({"code":"MT0002","apiUrl":"https://api.example","key":"sign-key-0042","token":"learner-token-77","id":)" +
           idJson + R"(,"module":1,"type":2,"animationModelUrl":"https://cdn.example/MT0002","institutionNo":"I1"})";
}

TEST(BoundedJson, RefusesWhatIsBeyondItsLimitsWithoutQuotingIt)
{
    const JsonLimits limits{.maxBytes = 1024 * 1024, .maxDepth = 16};
    struct Case {
        std::string text;
        std::string reason;
    };
    // One level too many is enough: Nested(17) fails, and so does Nested(16) inside an object,
    // which counts as a level itself. Nested(100000) is 200000 bytes, below the byte limit, so
    // depth refuses it. The run of spaces is not JSON either, yet its size is what gets reported.
    const std::vector<Case> cases = {
        {Nested(100000), "is nested deeper than 16 levels"},
        {Nested(17), "is nested deeper than 16 levels"},
        {R"({"a":)" + Nested(16) + "}", "is nested deeper than 16 levels"},
        {std::string(1024 * 1024 + 1, ' '), "is 1048577 bytes long, more than the 1048576 allowed"},
        {R"({"n":1e99999})", "a number is out of range"},
        {R"({"n":)" + std::string(400, '7') + "}", "a number is out of range"},
        {"{'key':'value'}", "is not valid JSON"},
        {"", "is not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            BoundedJson::Parse(c.text, limits);
            ADD_FAILURE() << c.text.substr(0, 40) << " accepted";
        } catch (const BoundedJsonError& e) {
            EXPECT_EQ(e.Reason(), c.reason) << c.text.substr(0, 40);
            // The 400 sevens must not reach the message, nor may the message grow with the input.
            EXPECT_EQ(std::string(e.what()).find("7777"), std::string::npos) << e.what();
            EXPECT_LT(std::string(e.what()).size(), 100u) << e.what();
        }
    }
    EXPECT_NO_THROW(BoundedJson::Parse(Nested(16), limits));
}

TEST(BoundedJson, ReadsLikeTheOrdinaryReader)
{
    const JsonLimits limits{.maxBytes = 4096, .maxDepth = 16};
    // A repeated member takes the last value but keeps the first one's place: the first text dumps
    // as a:3, then b, then d.
    for (const char* text : {R"({"a":1,"b":[true,null,"x",{"c":-2}],"a":3,"d":1.5})", R"([{"k":{}},[],"s\u00e9"])", "7",
                             R"({"z":{"y":1,"z":2,"y":3}})"}) {
        const auto expected = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(BoundedJson::Parse(text, limits).dump(), expected.dump()) << text;
    }
}

TEST(BoundedJson, ManyMembersAllArrive)
{
    std::string text = "{";
    for (int i = 0; i < 100000; ++i)
        text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    // The text comes to 1477781 bytes, so a limit of 1 MiB would refuse it.
    const auto parsed = BoundedJson::Parse(text, {.maxBytes = 4 * 1024 * 1024, .maxDepth = 4});
    ASSERT_EQ(parsed.size(), 100000u);
    EXPECT_EQ(parsed.begin().key(), "m0");
    EXPECT_EQ(parsed["m99999"], 99999);
}

TEST(LaunchInputLimits, DeepLargeOrOverflowingMessagesDoNotRead)
{
    struct Case {
        std::string text;
        std::string reason;
    };
    const auto tooLong = [](const std::string& text) {
        return fmt::format("is {} bytes long, more than the 65536 allowed", text.size());
    };
    const std::string deep = MessageWithId(Nested(100000));
    const std::string digits = MessageWithId(std::string(10'000'000, '9'));
    // The two texts over 65536 bytes are refused for length, whatever else is wrong with them. The
    // reported byte is the last one of the number: 102 + 7 = 109 for 1e99999 and 102 + 400 = 502
    // for the nines.
    const std::vector<Case> cases = {
        {deep, tooLong(deep)},
        {MessageWithId(Nested(20)), "is nested deeper than 16 levels"},
        {MessageWithId("1e99999"), "a number is out of range (error at byte 109)"},
        {MessageWithId(std::string(400, '9')), "a number is out of range (error at byte 502)"},
        {digits, tooLong(digits)},
    };
    for (const auto& c : cases) {
        try {
            LaunchMessage::Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const LaunchParameterError& e) {
            EXPECT_EQ(e.Reason(), c.reason);
            EXPECT_EQ(e.Field(), "");
        }
        // Masking gets the same refused text and must not let its digits through.
        EXPECT_EQ(LaunchMessage::Masked(c.text).find("9999"), std::string::npos);
    }
}

TEST(LaunchInputLimits, DeepParamsInALaunchUrlAreMissingData)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "%5B";
    try {
        LaunchUrl::Read({"qel-player", "qel://start?id=1&module=1&type=2&params=" + deep});
        ADD_FAILURE() << "accepted";
    } catch (const LaunchUrlError& e) {
        EXPECT_EQ(e.Failure(), LaunchUrlFailure::MissingData);
        // The length is counted after decoding: each %5B is three bytes in the URL but one bracket
        // here.
        EXPECT_NE(std::string(e.what()).find("\"params\" is 100000 bytes long, more than the 65536 allowed"),
                  std::string::npos)
            << e.what();
    }
    try {
        // Decoded, this is 71 bytes and 31 levels, so depth is what refuses it.
        LaunchUrl::Read({"qel-player", "qel://start?id=1&module=1&type=2&params=%7B%22access%22%3A" + Nested(30) + "%7D"});
        ADD_FAILURE() << "accepted";
    } catch (const LaunchUrlError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 16 levels"), std::string::npos) << e.what();
    }
}

} // namespace
