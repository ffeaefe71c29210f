// The key and the token never reach the log in clear: the mask itself, and every place that logs
// a launch message, a launch URL or the session parameters, captured from the real log.
#include <algorithm>
#include <string>
#include <vector>

#include <cctype>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "launch/LaunchMessage.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchUrl.h"
#include "launch/LaunchUrlError.h"
#include "launch/ReceiveMessage.h"
#include "launch/SecretMask.h"
#include "launch/SendData.h"
#include "launch/SessionEnd.h"
#include "launch/SessionSecrets.h"

using namespace qel;
using namespace qel::engine;

namespace {

// Captures the lines of the real log while launch input is read, and checks that neither of these
// two values turns up in them. The mask functions are tested alone first; the LogCapture fixture
// then collects lines for the tests of messages, URLs and the receiving scene. Reading a launch
// also registers its secrets, after which unrelated log lines and the session-end record are
// masked too, until SessionSecrets::Clear. Hence the fixture clears them before and after each
// test.
constexpr const char* Key = "K3y-Secret-0xFEED";
// The endings of both values matter: "FEED" and "Payload" are searched for on their own, to catch
// a value that leaks in part.
constexpr const char* Token = "eyJhbGciOi.Tok3n-Payload.sig";

TEST(SecretMask, ShowsTwoCharactersOfLongValuesOnly)
{
    // Five characters are the least that show two; four or fewer show none. Characters count, not
    // bytes: the Chinese value has 5 characters in 15 bytes and keeps its first two whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcdef", "ab***"}, {"abcde", "ab***"}, {"abcd", "***"}, {"", "***"}, {"你好世界啊", "你好***"},
    };
    for (const auto& [value, mask] : cases)
        EXPECT_EQ(MaskSecret(value), mask) << value;
}

TEST(SecretMask, MasksNamedMembersWhereverTheyStand)
{
    // The name has to match in full, so "monkey" is left alone although it ends in "key". Spacing
    // around the colon is kept, and a number is masked without gaining quotes.
    EXPECT_EQ(MaskSecretFields(R"({"key" : "abcdefgh", "monkey": "x", "token":12345678})", {"key", "token"}),
              R"({"key" : "ab***", "monkey": "x", "token":12***})");
    // A value found under a name is masked again where it stands outside the JSON.
    EXPECT_EQ(MaskSecretFields(R"({"key":"abcdefgh"} and again abcdefgh)", {"key"}), R"({"key":"ab***"} and again ab***)");
    // The escaped quote does not end the value. The two characters shown are those of the raw
    // text, here 'a' and the backslash.
    EXPECT_EQ(MaskSecretFields(R"({"key":"a\"bcdefgh", "id": 1})", {"key"}), R"({"key":"a\***", "id": 1})");
}

class LogCapture : public ::testing::Test {
protected:
    LogCapture()
    {
        Log::SetConsole(false);
        SessionSecrets::Clear();
    }
    ~LogCapture() override
    {
        SessionSecrets::Clear();
        Log::SetConsole(true);
    }

    void ExpectNoSecretLogged()
    {
        // Without any line the checks below would pass while proving nothing. A failed ASSERT
        // leaves this helper, not the calling test.
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines) {
            EXPECT_EQ(line.find(Key), std::string::npos) << line;
            EXPECT_EQ(line.find(Token), std::string::npos) << line;
            EXPECT_EQ(line.find("FEED"), std::string::npos) << line;
            EXPECT_EQ(line.find("Payload"), std::string::npos) << line;
        }
    }

    // Compares whole lines, so a text that is merely part of a longer line does not count.
    bool Logged(std::string_view text) const
    {
        for (const auto& line : lines)
            if (line == text)
                return true;
        return false;
    }

    // Must stay declared before the listener: members are destroyed in reverse order, so the
    // vector outlives the callback that writes to it.
    std::vector<std::string> lines;
    ScopedLogListener listener{[this](LogLevel, std::string_view line) { lines.emplace_back(line); }};
};

// The doubled braces are fmt's escape for single ones; Key and Token fill the two open places.
std::string Message()
{
    return fmt::format(R"({{"code":"MT0002","apiUrl":"https://api.example","key":"{}","token":"{}","id":"p1",)"
                       R"("module":1,"type":2,"animationModelUrl":"https://cdn.example/MT0002","institutionNo":"I1"}})",
                       Key, Token);
}

TEST_F(LogCapture, ReadingALaunchMessageLogsTheSecretsMasked)
{
    const HttpInfo info = LaunchMessage::Read(Message());
    // The caller still gets the key in clear; masking concerns the log alone.
    EXPECT_EQ(info.key, Key);
    EXPECT_TRUE(Logged("key：K3***"));
    EXPECT_TRUE(Logged("token：ey***"));
    EXPECT_TRUE(Logged("module：1"));
    ExpectNoSecretLogged();
}

TEST_F(LogCapture, TheReceivingSceneLogsEvenABrokenMessageMasked)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    rt.Scenes().SetSceneSource([](std::string_view) { return std::vector<std::unique_ptr<GameObject>>{}; });
    auto& receiver = GameObject::Create("receiver").AddComponent<ReceiveMessage>();
    // Cutting 20 bytes leaves the opening quote of "institutionNo" as the last character, so the
    // text cannot be parsed while both secrets are still complete in it.
    const std::string broken = Message().substr(0, Message().size() - 20);
    receiver.onReceiveMessage(broken);
    try {
        LaunchMessage::Read(broken);
        ADD_FAILURE() << "a broken message was accepted";
    } catch (const LaunchParameterError& e) {
        Log::Error(e.what());
    }
    ExpectNoSecretLogged();
}

TEST_F(LogCapture, ReadingALaunchUrlLogsTheSecretsMasked)
{
    const std::string params =
        fmt::format(R"({{"access":{{"signSecret":"{}","token":"{}","apiUrl":"https://api.example","insNo":"I1"}},"code":"MT0002"}})",
                    Key, Token);
    std::string encoded;
    for (unsigned char c : params)
        encoded += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    const LaunchUrl launch = LaunchUrl::Read({"qel-player", "qel://start?id=1&module=1&type=2&params=" + encoded});
    EXPECT_EQ(launch.httpInfo.token, Token);
    // The secrets are masked wherever else the URL holds them, before the query too.
    LaunchUrl::Read({"qel-player", fmt::format("qel://{}/start?id={}&module=1&type=2&params={}", Key, Token, encoded)});
    // A broken params value shows up only as an error that names no secret.
    try {
        // The last six characters are the escapes %22 and %7D, so the cut falls between escapes
        // and the decoded JSON ends inside a string.
        LaunchUrl::Read({"qel-player", "qel://start?id=1&module=1&type=2&params=" + encoded.substr(0, encoded.size() - 6)});
        ADD_FAILURE() << "a broken params value was accepted";
    } catch (const LaunchUrlError& e) {
        Log::Error(e.what());
    }
    ExpectNoSecretLogged();
}

// The receiving scene and the session controller's reading, as a message arrives.
void Receive(const std::string& text)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    rt.Scenes().SetSceneSource([](std::string_view) { return std::vector<std::unique_ptr<GameObject>>{}; });
    GameObject::Create("receiver").AddComponent<ReceiveMessage>().onReceiveMessage(text);
    // A refused message is an expected outcome here, and its error text is logged so that it is
    // searched for secrets as well.
    try {
        LaunchMessage::Read(text);
    } catch (const LaunchParameterError& e) {
        Log::Error(e.what());
    }
}

TEST_F(LogCapture, SecretsAreMaskedHoweverTheMessageCarriesThem)
{
    const std::string rest = R"("module":1,"type":2,"animationModelUrl":"https://cdn.example/MT0002","institutionNo":"I1"})";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"escaped member names", fmt::format(R"({{"code":"MT0002","apiUrl":"https://api.example","\u006b\u0065\u0079":"{}",)"
                                             R"("\u0074oken":"{}","id":"p1",)",
                                             Key, Token) + rest},
        {"escaped values", fmt::format(R"({{"code":"MT0002","apiUrl":"https://api.example","key":"\u004B3y-Secret-0xFEED",)"
                                       R"("token":"{}","id":"K3y-Secret-0x\u0046EED",)",
                                       Token) + rest},
        {"secrets in other fields", fmt::format(R"({{"code":"{1}","apiUrl":"https://api.example/{0}","key":"{0}",)"
                                                R"("token":"{1}","id":"{0}","examId":"{1}",)",
                                                Key, Token) + rest},
        {"single quotes", fmt::format("{{'key':'{}','token':'{}'}}", Key, Token)},
        {"a damaged member name", fmt::format(R"({{"key:"{}","token":"{}"}})", Key, Token)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Lines of an earlier case would otherwise satisfy the check that something was logged.
        lines.clear();
        Receive(text);
        ExpectNoSecretLogged();
        if (name == "single quotes") {
            // A text that does not read is replaced by its length and the reason. Byte 2 is the
            // single quote after the brace, where JSON requires a double one.
            EXPECT_TRUE(Logged(fmt::format("msg = (a text of {} bytes that does not read: is not valid JSON (error at byte 2))",
                                           text.size())));
        }
    }
}

TEST_F(LogCapture, AUrlWhoseParamsDoNotReadIsLoggedByLength)
{
    const std::string params = fmt::format(R"({{"access":{{"signSecret":"{}","token":"{}"}}}})", Key, Token);
    std::string twice;
    // Writing %25 for the percent sign encodes twice: '{' becomes %257B, which one decoding turns
    // into %7B, not back into '{'.
    for (unsigned char c : params)
        twice += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : fmt::format("%25{:02X}", c);
    try {
        LaunchUrl::Read({"qel-player", "qel://start?id=1&module=1&type=2&params=" + twice});
        ADD_FAILURE() << "double-encoded params were accepted";
    } catch (const LaunchUrlError& e) {
        Log::Error(e.what());
    }
    ExpectNoSecretLogged();
    // The length is that of the text decoded once: a letter or digit takes one byte and any other
    // byte three, hence two extra for each of those. The text then starts with '%', so parsing
    // fails at byte 1.
    EXPECT_TRUE(Logged(fmt::format("id=1&module=1&type=2&params=(a text of {} bytes that does not read: is not valid "
                                   "JSON (error at byte 1))",
                                   params.size() + 2 * static_cast<std::size_t>(std::count_if(params.begin(), params.end(), [](unsigned char c) { return !std::isalnum(c); })))));
}

TEST_F(LogCapture, OnceReadTheSecretsAreMaskedInEveryLineAndInTheSessionEndRecord)
{
    // Reading comes first because it makes the secrets known to the log; the warning below is
    // ordinary text with no member names to go by.
    LaunchMessage::Read(Message());
    Log::Warning(fmt::format("the platform answered {} for {}", Token, Key));
    EXPECT_EQ(lines.back(), "the platform answered ey*** for K3***");
    EXPECT_EQ(SessionEnd::Line(SendData(4, "p1", fmt::format("令牌 {} 失效", Token))),
              R"({"type":4,"id":"p1","data":"令牌 ey*** 失效"})");
    // After this the same key is logged in clear, which shows that the masking above came from the
    // registered secrets and not from the look of the value.
    SessionSecrets::Clear();
    Log::Info(Key);
    EXPECT_EQ(lines.back(), Key); // a later session has secrets of its own
}

} // namespace
