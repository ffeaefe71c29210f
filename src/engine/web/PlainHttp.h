// Whether an address sends what travels to it in clear over the network: plain "http://" to a
// host other than this machine (localhost, 127.0.0.0/8, ::1). Used to warn about configured
// addresses; nothing is refused for it. Pure function; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel::engine {

// "http://<host>" (no user, port or path) when url is plain http to another machine, else none.
[[nodiscard]] std::optional<std::string> PlainHttpRemoteOrigin(std::string_view url);

} // namespace qel::engine
