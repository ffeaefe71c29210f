// A close that no session controller answers: the run still ends, as a forced end, once the
// session has had its frames to end in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ForcedEndOnClose.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "launch/SessionEnd.h"

using namespace qel::engine;

namespace {

TEST(ForcedEndOnCloseTest, ACloseNobodyAnswersQuitsAsAForcedEndAfterItsFrames)
{
    Runtime runtime({.clock = ClockMode::FixedStep});
    Input::Install(runtime, InputScript::Parse("{\"frame\": 5, \"action\": \"close\"}\n", "close.jsonl"));
    int hidden = 0;
    qel::ForcedEndOnClose ends(runtime, [&] { ++hidden; });
    std::vector<std::string> errors;
    ScopedLogListener listener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    runtime.Run(4 + qel::ForcedEndOnClose::MaxFrames);
    EXPECT_FALSE(runtime.QuitRequested()) << "quit before the session had its frames";
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(runtime.Run(10), qel::SessionEnd::ForcedEnd);
    EXPECT_EQ(runtime.Now().frame, 5 + qel::ForcedEndOnClose::MaxFrames);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("The window was closed 600 frames ago and the session has not ended"), std::string::npos)
        << errors[0];
}

} // namespace
