// Values placed into a request's route or query come from the launcher and the platform: they are
// percent-encoded (every byte but letters, digits and "-._~"), so that a value can never add a
// path segment or a query pair of its own. Pure function, any thread.
#pragma once

#include <string>
#include <string_view>

namespace qel {

std::string PercentEncoded(std::string_view value);

} // namespace qel
