// A platform answer beyond its size or depth limits, or holding a number out of range, is an
// answer that does not read: refused, never accepted.
#include <string>

#include <gtest/gtest.h>

#include "records/PlatformAnswer.h"

namespace qel {
namespace {

std::string Nested(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(PlatformAnswerLimits, AnswersBeyondTheLimitsAreRefused)
{
    const std::string accepted = R"({"code":0,"message":"ok","data":{"id":77}})";
    EXPECT_TRUE(PlatformAnswer::Parse(accepted).IsAccepted());
    for (const std::string& answer :
         {R"({"code":0,"data":)" + Nested(100000) + "}", R"({"code":0,"data":)" + Nested(64) + "}",
          std::string(R"({"code":0,"n":1e99999})"), accepted + std::string(1024 * 1024, ' ')}) {
        const PlatformAnswer read = PlatformAnswer::Parse(answer);
        EXPECT_FALSE(read.Object().has_value()) << answer.substr(0, 40);
        EXPECT_FALSE(read.IsAccepted()) << answer.substr(0, 40);
    }
}

} // namespace
} // namespace qel
