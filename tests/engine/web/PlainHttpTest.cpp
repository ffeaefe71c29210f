// Which addresses send in clear to another machine, and what of them a warning may show.
#include "engine/web/PlainHttp.h"

#include <gtest/gtest.h>

namespace qel::engine {
namespace {

TEST(PlainHttpTest, OnlyPlainHttpToAnotherMachineIsNamedWithoutItsUserPortOrPath)
{
    const struct {
        std::string_view url;
        std::optional<std::string> origin;
    } cases[] = {
        {"http://platform.example.org/api", "http://platform.example.org"},
        {"HTTP://cdn.example.org:8080/content?x=1", "http://cdn.example.org"},
        {"http://user:secret@10.0.0.5/api", "http://10.0.0.5"},
        {"http://[2001:db8::1]:81/", "http://[2001:db8::1]"},
        {"http://128.0.0.1/", "http://128.0.0.1"},
        {"https://platform.example.org/api", std::nullopt},
        {"http://127.0.0.1:8080/api", std::nullopt},
        {"http://127.10.20.30/", std::nullopt},
        {"http://localhost/", std::nullopt},
        {"http://LOCALHOST:9/", std::nullopt},
        {"http://[::1]:8080/", std::nullopt},
        {"ftp://example.org/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainHttpRemoteOrigin(c.url), c.origin) << c.url;
}

} // namespace
} // namespace qel::engine
