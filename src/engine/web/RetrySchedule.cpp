/*
 * Counts failures only up to MaxAttempts (4), so the index into Delays stays within 0..2.
 */
#include "engine/web/RetrySchedule.h"

namespace qel::engine {

std::optional<double> RetrySchedule::AfterFailure()
{
    if (failures_ < MaxAttempts)
        ++failures_;
    if (failures_ == MaxAttempts)
        return std::nullopt;
    return Delays[failures_ - 1];
}

} // namespace qel::engine
