// Tells a write that failed for lack of storage (a full disk, a quota, a file-size limit) from
// other write failures, and words it so that the learner and the log see the reason, not a
// network failure. Used wherever the asset service writes into the cache; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qel::assets {

// The words every out-of-space error text begins with.
inline constexpr std::string_view OutOfSpaceText = "存储空间不足";

// ENOSPC, EFBIG or EDQUOT.
bool IsOutOfSpace(int error);
// "存储空间不足: cannot write <file>: <reason>" for lack of space, else "cannot write <file>: <reason>".
std::string WriteFailureText(const std::filesystem::path& file, int error);

} // namespace qel::assets
