// The byte arrays of the packet stream: bodies, frames and the reusable send buffers.
// A plain vector, owned by whoever holds it; not shared between threads without a lock.
#pragma once

#include <cstdint>
#include <vector>

namespace qel {

using Bytes = std::vector<std::uint8_t>;

} // namespace qel
