// Record routes by module, for the launch message and for the command-line launch, and the
// session's addresses.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "launch/LaunchParameterError.h"
#include "launch/RecordRoutes.h"
#include "launch/SessionAddresses.h"

using namespace qel;

namespace {

// Checks the lookups that turn a module number into record routes, and the step that turns the two
// launch addresses into the session's addresses. Both sources of a launch have a lookup of their
// own, and an unknown module yields no value, not an exception. An unusable content address, by
// contrast, throws a LaunchParameterError.
TEST(RecordRoutes, ByModule)
{
    struct Case {
        int module;
        std::optional<RecordRoutes> message;
        std::optional<RecordRoutes> commandLine;
    };
    const RecordRoutes training{"/training-project/{id}/record/{type}", "/training-project/record/{id}"};
    const RecordRoutes course{"/course/training-project/{id}/record/{type}", "/course/training-project/record/{id}"};
    const RecordRoutes exam{"/exam/{id}/record/{examTrainingProjectId}", "/exam/record/{id}"};
    const RecordRoutes group{"/group/training-project/{id}/record/{type}", "/group/training-project/record/{id}"};
    const RecordRoutes studentCourse{"/student/course/{id}/{type}", "/student/course/{id}"};
    // The two lookups differ for module 2, where the command line gets the routes passed in, and
    // for module 4, which it does not know. 0 and 5 lie just outside the known range.
    const std::vector<Case> cases = {
        {1, training, training},         {2, course, studentCourse}, {3, exam, exam},
        {4, group, std::nullopt},        {0, std::nullopt, std::nullopt}, {5, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordRoutes::ForModule(c.module), c.message) << c.module;
        // The student course routes are passed for each module, which shows that modules 1 and 3
        // ignore them.
        EXPECT_EQ(RecordRoutes::ForCommandLineModule(c.module, studentCourse.postUrl, studentCourse.putUrl), c.commandLine)
            << c.module;
    }
}

HttpInfo WithAddresses(std::string apiUrl, std::string animationModelUrl)
{
    HttpInfo info;
    info.apiUrl = std::move(apiUrl);
    info.animationModelUrl = std::move(animationModelUrl);
    return info;
}

TEST(SessionAddresses, TheServerBaseDropsSlashAndCode)
{
    const auto plain = SessionAddresses::From(WithAddresses("https://api.example", "https://cdn.example/cases/MT0002"));
    EXPECT_EQ(plain.httpUrl, "https://api.example");
    EXPECT_EQ(plain.hotRenewalUrl, "https://cdn.example/cases/MT0002");
    EXPECT_EQ(plain.hotfixResUrl, "https://cdn.example/cases");

    const auto escaped = SessionAddresses::From(WithAddresses("https%3A%2F%2Fapi.example%2Fv1", "https%3A%2F%2Fcdn.example%2FMT0002"));
    EXPECT_EQ(escaped.httpUrl, "https://api.example/v1");
    EXPECT_EQ(escaped.hotfixResUrl, "https://cdn.example");
}

TEST(SessionAddresses, AContentAddressWithoutRoomForAServerIsRefused)
{
    // Taking "/MT0002" off the second address would leave nothing, and the other two have no slash
    // to divide at. The API address is valid, so the error must name the other field.
    for (const char* url : {"", "/MT0002", "MT2"}) {
        try {
            SessionAddresses::From(WithAddresses("https://api.example", url));
            ADD_FAILURE() << url << " accepted";
        } catch (const LaunchParameterError& e) {
            EXPECT_EQ(e.Field(), "animationModelUrl");
        }
    }
}

} // namespace
