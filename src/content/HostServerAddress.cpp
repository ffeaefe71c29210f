/*
 * Builds addresses by joining a base and one last path segment with a slash.
 */
#include "content/HostServerAddress.h"

namespace qel {

std::string GetHostServerURL(std::string_view base, BuildPlatform platform, std::string_view mainPackageName,
                             std::string_view gameVersion)
{
    // No slash is trimmed, so base is expected without a trailing one.
    return std::string(base) + "/" + std::string(platform == BuildPlatform::Web ? gameVersion : mainPackageName);
}

std::string GetSubPackageHostServerURL(std::string_view base, std::string_view packageName)
{
    return std::string(base) + "/" + std::string(packageName);
}

} // namespace qel
