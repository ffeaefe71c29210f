// What goes over the wire, read from the raw request: header order, verbs, bodies on any verb,
// and the signature of a known body and time.
#include <gtest/gtest.h>

#include "RecordsFixture.h"
#include "SigningRule.h"
#include "WireRecorder.h"
#include "launch/StartParam.h"
#include "records/GetRecord.h"
#include "records/PostRecord.h"

namespace qel {
namespace {

using testing::TimeAt;

// Our own headers in the order they arrived (the transport adds Host, Accept, Content-Length).
std::vector<std::string> SignedHeaderNames(const testing::WireRequest& request)
{
    // This list only selects; the result follows the order of arrival, which is what the tests
    // compare. A header sent twice would appear twice.
    static const std::vector<std::string> ours{"Authorization", "Content-Type", "vexal-sign", "vexal-timestamp", "vexal-No",
                                               "vexal-platform"};
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers)
        if (std::ranges::find(ours, name) != ours.end())
            names.push_back(name);
    return names;
}

// Gives each test its own recorder, so the first recorded request belongs to that test.
class Wire : public testing::RecordsFixture {
protected:
    testing::WireRecorder recorder;

    // Sends by activating the object alone, so it suits requests that start themselves, such as
    // PostRecord and GetRecord. A plain Webrequest needs StartRequest as well.
    testing::WireRequest SendAndRecord(Webrequest& request)
    {
        Activate(request);
        // Both conditions are needed. The recorder lists a request before it answers, so the list
        // alone would let the test go on while the reply is still under way.
        PumpUntil([&] { return !recorder.Requests().empty() && !request.IsInFlight(); });
        return recorder.Requests().at(0);
    }
};

TEST_F(Wire, HeadersGoInOrderWithTheSignatureOfAKnownBodyAndTime)
{
    // The placeholders are filled before sending: {id} becomes 31 and {type} becomes 2 in the
    // target checked below.
    auto& post = Make<PostRecord>(recorder.Url(), "/training-project/{id}/record/{type}");
    // Fixing the clock fixes the timestamp, and with it the signature, so both can be compared
    // with constants.
    post.clock = [] { return TimeAt(1700000000); };
    const auto request = SendAndRecord(post);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/training-project/31/record/2");
    EXPECT_EQ(SignedHeaderNames(request), (std::vector<std::string>{"Authorization", "Content-Type", "vexal-sign",
                                                                    "vexal-timestamp", "vexal-No", "vexal-platform"}));
    EXPECT_EQ(request.Header("Authorization"), "Bearer learner-token-42");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("vexal-timestamp"), "1700000000");
    // By hand: md5(sha256("learner-token-42{}signing-key-7") + "1700000000").
    EXPECT_EQ(request.Header("vexal-sign"), "8bd162d677c11443d2ed7c895f2d220b");
    EXPECT_EQ(request.Header("vexal-No"), "INS-9");
    EXPECT_EQ(request.Header("vexal-platform"), "Android");
    // Nothing is sent as body, although the signature is made over "{}". The receiver has to put
    // in the same two characters when it checks.
    EXPECT_EQ(request.body, "");
}

TEST_F(Wire, AnEmptyTokenOrInstitutionLeavesItsHeaderOut)
{
    auto& post = Make<PostRecord>(recorder.Url(), "/r");
    // Cleared before activation, since activating is what sends the request.
    post.Token.clear();
    post.institutionNo.clear();
    const auto request = SendAndRecord(post);
    EXPECT_EQ(SignedHeaderNames(request),
              (std::vector<std::string>{"Content-Type", "vexal-sign", "vexal-timestamp", "vexal-platform"}));
    // An empty token adds nothing to the signed text, but the key still does, so the signature is
    // sent all the same. The clock is not fixed here, so the timestamp is taken from the request
    // that arrived.
    EXPECT_EQ(request.Header("vexal-sign"),
              testing::ExpectedSignature("", "", testing::TestKey, request.Header("vexal-timestamp")));
}

TEST_F(Wire, TheVersionCheckCarriesItsBodyOnTheGet)
{
    auto& settings = engine::GameObject::Create("settings").AddComponent<StartParam>();
    auto& get = Make<GetRecord>(recorder.Url(), "/version");
    const auto request = SendAndRecord(get);
    EXPECT_EQ(request.method, "GET");
    // The version travels twice, in the query and in the body. Only the body enters the signature
    // below; the query does not.
    EXPECT_EQ(request.target, "/version?version=3.1");
    EXPECT_EQ(request.body, R"({"version":"3.1"})");
    EXPECT_EQ(request.Header("vexal-sign"), testing::ExpectedSignature(testing::TestToken, request.body, testing::TestKey,
                                                                       request.Header("vexal-timestamp")));
    settings.get_gameObject().SetActive(false);
}

TEST_F(Wire, OtherVerbsGoUnderTheirOwnNames)
{
    // DELETE appears with and without a body, to show that the verb does not decide whether a body
    // is sent.
    const struct {
        EmHttpVerb verb;
        const char* body;
        const char* method;
    } cases[] = {
        {EmHttpVerb::CREATE, R"({"a":1})", "CREATE"},
        {EmHttpVerb::DELETE, R"({"b":2})", "DELETE"},
        {EmHttpVerb::DELETE, "", "DELETE"},
        {EmHttpVerb::HEAD, "", "HEAD"},
    };
    // The recorder keeps its requests across the loop, so each round waits until the list is
    // longer than seen. The first round waits for size 1 and reads index 0, the second waits for
    // size 2 and reads index 1.
    std::size_t seen = 0;
    for (const auto& c : cases) {
        auto& request = Make<Webrequest>(recorder.Url(), "/v");
        request.HttpVerb = c.verb;
        Activate(request);
        // The body is handed over here as text and must arrive unchanged, because the expected
        // signature is computed from the same text.
        request.StartRequest(c.body);
        PumpUntil([&] { return recorder.Requests().size() > seen && !request.IsInFlight(); });
        const auto received = recorder.Requests().at(seen++);
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.body, c.body) << c.method;
        EXPECT_EQ(received.Header("vexal-sign"), testing::ExpectedSignature(testing::TestToken, c.body, testing::TestKey,
                                                                            received.Header("vexal-timestamp")));
    }
}

} // namespace
} // namespace qel
