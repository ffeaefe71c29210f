/*
 * Classifies errno values and words them; callers should save errno right after the failed write,
 * before another call can overwrite it.
 */
#include "assets/StorageSpace.h"

#include <cerrno>
#include <cstring>

namespace qel::assets {

bool IsOutOfSpace(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

std::string WriteFailureText(const std::filesystem::path& file, int error)
{
    const std::string text = "cannot write " + file.string() + ": " + std::strerror(error);
    return IsOutOfSpace(error) ? std::string(OutOfSpaceText) + ": " + text : text;
}

} // namespace qel::assets
