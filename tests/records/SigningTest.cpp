// Digests, the signature and the timestamp against vectors worked out by hand from the rule.
#include <gtest/gtest.h>

#include "RecordsFixture.h"
#include "records/PostRecord.h"
#include "records/Webrequest.h"

namespace qel {
namespace {

using testing::TimeAt;

// Checks the digest functions, the signature and the timestamp that Webrequest offers, in the
// order in which they build on each other. The digest and signature cases call static functions
// with fixed input, so they need no scene or server. The Timestamps cases make a PostRecord
// through the fixture and replace its clock, which makes the signed time a known number. One of
// them ties both halves together: a clock at 1700000000.2 must lead to the same signature as the
// static call given "1700000000".
TEST(Digests, AreLowercaseHexOfTheUtf8Bytes)
{
    EXPECT_EQ(Webrequest::GetSha256Info(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Webrequest::GetMD5Info(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Webrequest::GetSha256Info("签名"), "3da7c413d5c52fa4c9d4b6252724296fb8606b57ba4a70044ebfdbd7a7aa15f0");
    EXPECT_EQ(Webrequest::GetMD5Info("签名"), "be2525ebade48dee835e25c04f130725");
}

// sha256("learner-token-42{}signing-key-7") = 10f28030...d4302; md5 of that + "1700000000".
TEST(Signature, OfAnEmptyBodyIsMadeOverTheEmptyObject)
{
    EXPECT_EQ(Webrequest::SignatureAt("learner-token-42", "", "signing-key-7", "1700000000"),
              "8bd162d677c11443d2ed7c895f2d220b");
    // An explicit empty object must sign exactly like no body at all.
    EXPECT_EQ(Webrequest::SignatureAt("learner-token-42", "{}", "signing-key-7", "1700000000"),
              "8bd162d677c11443d2ed7c895f2d220b");
}

TEST(Signature, OfABodyIsMadeOverThatText)
{
    // The text is hashed byte for byte, so the same JSON with name before score would give another
    // signature.
    EXPECT_EQ(Webrequest::SignatureAt("learner-token-42", R"({"score":5,"name":"Stepone"})", "signing-key-7", "1700000002"),
              "063d519cb38abee62ec2622d93307bef");
}

class Timestamps : public testing::RecordsFixture {};

TEST_F(Timestamps, AreWholeSecondsRoundedHalfToEven)
{
    auto& request = Make<PostRecord>("http://127.0.0.1:1", "/r");
    const struct {
        // The halves decide the rule: 1700000000.5 goes down to the even 1700000000, while
        // 1700000001.5 goes up to 1700000002. Rounding half up would give 1700000001 for the
        // first.
        double seconds;
        const char* expected;
    } cases[] = {
        {1700000000.0, "1700000000"}, {1700000000.4, "1700000000"}, {1700000000.5, "1700000000"},
        {1700000001.5, "1700000002"}, {1700000001.6, "1700000002"}, {0.0, "0"},
    };
    for (const auto& c : cases) {
        request.clock = [s = c.seconds] { return TimeAt(s); };
        EXPECT_EQ(request.GetTimeStamp(), c.expected) << c.seconds;
    }
}

TEST_F(Timestamps, TheSignatureUsesTheTimestampItReports)
{
    auto& request = Make<PostRecord>("http://127.0.0.1:1", "/r");
    request.clock = [] { return TimeAt(1700000000.2); };
    const Webrequest::Signature signature = request.Sign("");
    EXPECT_EQ(signature.timestamp, "1700000000");
    EXPECT_EQ(signature.sign, "8bd162d677c11443d2ed7c895f2d220b");
    EXPECT_EQ(request.GetSignature(""), signature.sign);
}

TEST_F(Timestamps, TheDefaultClockIsTheSystemClock)
{
    auto& request = Make<PostRecord>("http://127.0.0.1:1", "/r");
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The report is rounded while now is cut down, so at 10.6 seconds they already differ by one
    // (11 against 10). The rest of the tolerance covers the time between the two readings.
    EXPECT_NEAR(std::stod(request.GetTimeStamp()), static_cast<double>(now), 2.0);
}

} // namespace
} // namespace qel
