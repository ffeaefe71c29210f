// The key and the token never reach the log in clear: the mask itself, and every place that logs
// a launch message, a launch URL or the session parameters, captured from the real log.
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
#include "launch/SessionSecrets.h"

using namespace qel;
using namespace qel::engine;

namespace {

constexpr const char* Key = "K3y-Secret-0xFEED";
constexpr const char* Token = "eyJhbGciOi.Tok3n-Payload.sig";

TEST(SecretMask, ShowsTwoCharactersOfLongValuesOnly)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcdef", "ab***"}, {"abcde", "ab***"}, {"abcd", "***"}, {"", "***"}, {"你好世界啊", "你好***"},
    };
    for (const auto& [value, mask] : cases)
        EXPECT_EQ(MaskSecret(value), mask) << value;
}

TEST(SecretMask, MasksNamedMembersWhereverTheyStand)
{
    EXPECT_EQ(MaskSecretFields(R"({"key" : "abcdefgh", "monkey": "x", "token":12345678})", {"key", "token"}),
              R"({"key" : "ab***", "monkey": "x", "token":12***})");
    EXPECT_EQ(MaskSecretFields(R"({"key":"abcdefgh"} and again abcdefgh)", {"key"}), R"({"key":"ab***"} and again ab***)");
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
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines) {
            EXPECT_EQ(line.find(Key), std::string::npos) << line;
            EXPECT_EQ(line.find(Token), std::string::npos) << line;
            EXPECT_EQ(line.find("FEED"), std::string::npos) << line;
            EXPECT_EQ(line.find("Payload"), std::string::npos) << line;
        }
    }

    bool Logged(std::string_view text) const
    {
        for (const auto& line : lines)
            if (line == text)
                return true;
        return false;
    }

    std::vector<std::string> lines;
    ScopedLogListener listener{[this](LogLevel, std::string_view line) { lines.emplace_back(line); }};
};

std::string Message()
{
    return fmt::format(R"({{"code":"MT0002","apiUrl":"https://api.example","key":"{}","token":"{}","id":"p1",)"
                       R"("module":1,"type":2,"animationModelUrl":"https://cdn.example/MT0002","institutionNo":"I1"}})",
                       Key, Token);
}

TEST_F(LogCapture, ReadingALaunchMessageLogsTheSecretsMasked)
{
    const HttpInfo info = LaunchMessage::Read(Message());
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
    // A broken params value shows up only as an error that names no secret.
    try {
        LaunchUrl::Read({"qel-player", "qel://start?id=1&module=1&type=2&params=" + encoded.substr(0, encoded.size() - 6)});
        ADD_FAILURE() << "a broken params value was accepted";
    } catch (const LaunchUrlError& e) {
        Log::Error(e.what());
    }
    ExpectNoSecretLogged();
}

} // namespace
