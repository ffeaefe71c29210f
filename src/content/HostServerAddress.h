// The content server addresses of a package in host mode, formed from a base address given by the
// start-up sequence. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace qel {

// Where the player runs: a browser build addresses the main package by the game version.
enum class BuildPlatform { Desktop, Web };

// base + "/" + the main package's name, or base + "/" + gameVersion in a web build.
std::string GetHostServerURL(std::string_view base, BuildPlatform platform, std::string_view mainPackageName,
                             std::string_view gameVersion);
// base + "/" + packageName on every platform.
std::string GetSubPackageHostServerURL(std::string_view base, std::string_view packageName);

} // namespace qel
