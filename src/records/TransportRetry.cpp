/*
 * Counts failures up to MaxAttempts: failure n waits Delays[n - 1], the last gives none.
 */
#include "records/TransportRetry.h"

namespace qel {

std::optional<double> TransportRetry::AfterFailure()
{
    if (failures_ < MaxAttempts)
        ++failures_;
    if (failures_ == MaxAttempts)
        return std::nullopt;
    return Delays[failures_ - 1];
}

} // namespace qel
