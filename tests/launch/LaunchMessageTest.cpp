// The launch message: a complete one, values given as text or numbers, the optional exam id, and
// messages that cannot start a session, each failing with the field at fault.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "launch/HttpInfo.h"
#include "launch/LaunchMessage.h"
#include "launch/LaunchParameterError.h"

using namespace qel;
using Json = nlohmann::ordered_json;

namespace {

// Starts each test from one complete message, changes a member or two, and passes the dumped text
// to LaunchMessage::Parse. The base message mixes forms on purpose of coverage: module is text,
// type is a number, apiUrl is percent-encoded and examId is absent. Good input is compared as a
// whole HttpInfo, while bad input must throw a LaunchParameterError whose field and reason tell
// what was wrong.
Json Complete()
{
    return Json{{"code", "MT0002"},        {"apiUrl", "https%3A%2F%2Fapi.example%2Fv1"},
                {"key", "sign-key-0042"},  {"token", "learner-token-77"},
                {"id", "proj-9"},          {"module", "1"},
                {"type", 2},               {"animationModelUrl", "https://cdn.example/cases/MT0002"},
                {"institutionNo", "INS-5"}};
}

TEST(LaunchMessage, ReadsACompleteMessage)
{
    // The address is expected still percent-encoded, because parsing keeps it as sent;
    // SessionAddresses::From decodes it. The module text "1" has become the integer 1.
    const HttpInfo expected("https%3A%2F%2Fapi.example%2Fv1", "sign-key-0042", "learner-token-77", "proj-9", 1, 2,
                            std::nullopt, "MT0002", "https://cdn.example/cases/MT0002", std::nullopt, "INS-5");
    EXPECT_EQ(LaunchMessage::Parse(Complete().dump()), expected);
}

TEST(LaunchMessage, NumbersAndTheirTextServeAlike)
{
    Json asText = Complete();
    asText["module"] = "3";
    asText["type"] = "3";
    Json asNumbers = Complete();
    asNumbers["module"] = 3;
    asNumbers["type"] = 3;
    // The id is text in the result, so the number 9 has to read as "9" for the two results to be
    // equal.
    asNumbers["id"] = 9;
    asText["id"] = "9";
    EXPECT_EQ(LaunchMessage::Parse(asText.dump()), LaunchMessage::Parse(asNumbers.dump()));
    EXPECT_EQ(LaunchMessage::Parse(asNumbers.dump()).module, 3);
}

TEST(LaunchMessage, ExamIdIsOptional)
{
    EXPECT_FALSE(LaunchMessage::Parse(Complete().dump()).examId.has_value());
    Json withExam = Complete();
    withExam["examId"] = "exam-12";
    EXPECT_EQ(LaunchMessage::Parse(withExam.dump()).examId, "exam-12");
}

TEST(LaunchMessage, EveryRequiredKeyIsNamedWhenMissingOrNull)
{
    for (const char* key : {"code", "apiUrl", "key", "token", "id", "module", "type", "animationModelUrl", "institutionNo"}) {
        for (bool asNull : {false, true}) {
            // A fresh copy for each pass keeps a single key at fault, so the reported field cannot
            // stem from an earlier change. Null and absent must give the same error.
            Json message = Complete();
            if (asNull)
                message[key] = nullptr;
            else
                message.erase(key);
            try {
                LaunchMessage::Parse(message.dump());
                ADD_FAILURE() << key << " accepted";
            } catch (const LaunchParameterError& e) {
                EXPECT_EQ(e.Field(), key);
                EXPECT_EQ(e.Source(), "launch message");
                EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
            }
        }
    }
}

TEST(LaunchMessage, UnusableTextsFailWithAClearError)
{
    struct Case {
        std::string text;
        std::string field;
        std::string reason;
    };
    Json badModule = Complete();
    badModule["module"] = "one";
    Json wideType = Complete();
    // This is 2^32, which would turn into 0 if it were cut to 32 bits instead of refused.
    wideType["type"] = 4294967296;
    Json fractionalType = Complete();
    // A fraction is refused too, not rounded or cut to 1.
    fractionalType["type"] = 1.5;
    // Faults of the text as a whole leave the field empty. The first text is 41 bytes and lacks
    // its closing brace, so the error stands at byte 42, just past the end; the empty text gives
    // byte 1 in the same way.
    const std::vector<Case> cases = {
        {R"({"code": "MT0002", "key": "sign-key-0042")", "", "is not valid JSON (error at byte 42)"},
        {"[1, 2]", "", "is not a JSON object"},
        {"", "", "is not valid JSON (error at byte 1)"},
        {badModule.dump(), "module", "is not a decimal 32-bit integer"},
        {wideType.dump(), "type", "is not a decimal 32-bit integer"},
        {fractionalType.dump(), "type", "is not a decimal 32-bit integer"},
    };
    for (const auto& c : cases) {
        try {
            LaunchMessage::Parse(c.text);
            ADD_FAILURE() << c.text << " accepted";
        } catch (const LaunchParameterError& e) {
            EXPECT_EQ(e.Field(), c.field) << c.text;
            EXPECT_EQ(e.Reason(), c.reason) << c.text;
        }
    }
}

} // namespace
