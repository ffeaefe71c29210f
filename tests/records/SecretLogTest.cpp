// Every line the request components log, on every path, holds the signing key and the access
// token only masked, even when the platform echoes them back.
#include <gtest/gtest.h>

#include "PlatformStandIn.h"
#include "RecordsFixture.h"
#include "records/PostRecord.h"
#include "records/PutRecord.h"

namespace qel {
namespace {

using testing::Reply;
using testing::TestKey;
using testing::TestToken;

// Sends requests whose bodies and answers repeat the token and the key, collects each line logged
// meanwhile, and searches them all at the end. The queued answers are used up in order, so the
// four runs must keep the order of the queue: accepted, refused, no JSON answer, token refused.
class SecretLog : public testing::RecordsFixture {
protected:
    testing::PlatformStandIn platform{TestToken, TestKey, testing::TestInstitution};
    std::vector<std::string> lines;
    // Declared after `lines`, so it is destroyed first and cannot append to a vector that is gone.
    engine::ScopedLogListener listener{[this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); }};

    void Run(Webrequest& request)
    {
        const std::size_t before = outcomes.Count();
        Activate(request);
        // An accepted score record leaves no outcome but switches its object off, so either sign
        // ends the wait. The frames after it let late log lines come in.
        PumpUntil([&] { return outcomes.Count() > before || !request.get_gameObject().get_activeSelf(); });
        Settle(5);
    }
};

TEST_F(SecretLog, TheKeyAndTheTokenNeverAppearInClear)
{
    const std::string echo = std::string(TestToken) + " / " + TestKey;
    platform.Queue({200, R"({"code":0,"data":{"id":1,"token":")" + std::string(TestToken) + R"(","echo":")" + echo + R"("}})"});
    platform.Queue({200, R"({"code":1,"message":")" + echo + R"("})"});
    platform.Queue({502, "<html>" + echo + "</html>"});
    platform.Queue({403, R"({"code":700,"key":")" + std::string(TestKey) + R"(","message":")" + echo + R"("})"});

    auto& accepted = Make<PostRecord>(platform.Url(), "/r/{id}");
    Run(accepted);
    auto& refused = Make<PutRecord>(platform.Url(), "/r/{id}");
    refused.obj = nlohmann::ordered_json{{"note", echo}};
    Run(refused);
    auto& unanswered = Make<PostRecord>(platform.Url(), "/r/{id}");
    Run(unanswered);
    auto& tokenRefused = Make<PostRecord>(platform.Url(), "/r/{id}");
    Run(tokenRefused);

    ASSERT_EQ(platform.Requests().size(), 4u);
    EXPECT_EQ(outcomes.created.size(), 1u);
    EXPECT_EQ(outcomes.warnings.size(), 1u);
    EXPECT_EQ(outcomes.httpErrors.size(), 1u);
    EXPECT_EQ(outcomes.tokenErrors.size(), 1u);
    // Without enough lines the search below would pass on next to nothing.
    ASSERT_GT(lines.size(), 8u);
    bool sawMask = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(TestToken), std::string::npos) << line;
        EXPECT_EQ(line.find(TestKey), std::string::npos) << line;
        // "le***" is the masked form of the token, which begins with "le". Finding it shows that
        // the value was logged and masked, not merely left out.
        sawMask = sawMask || line.find("le***") != std::string::npos;
    }
    EXPECT_TRUE(sawMask) << "the answers were logged, masked";
}

} // namespace
} // namespace qel
