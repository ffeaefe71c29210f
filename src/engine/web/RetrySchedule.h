// The schedule by which a request that failed in transport (no answer, connection refused, an
// answer the sender takes as passing trouble) is sent again: up to three more attempts, after 1, 2
// and 4 seconds of game time. It counts the failures of one sending; its owner resets it when a
// new sending starts. A value; main thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace qel::engine {

class RetrySchedule {
public:
    static constexpr std::array<double, 3> Delays{1, 2, 4};
    // The first sending and one attempt after each delay.
    static constexpr std::size_t MaxAttempts = Delays.size() + 1;

    // A new sending: no attempt has failed yet.
    void Reset() { failures_ = 0; }
    // Counts a failed attempt; gives the wait before the next one, or none when all were used.
    std::optional<double> AfterFailure();
    // How many attempts of this sending have failed (the last failed one's number).
    std::size_t Failures() const { return failures_; }

private:
    std::size_t failures_ = 0;
};

} // namespace qel::engine
