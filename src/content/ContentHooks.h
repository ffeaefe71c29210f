// What the asset facade and the patch flow need from the parts of the player that sit above
// them: the start-up sequence (its component hosts the patch routines, it shows progress and the
// loading bar and runs the sub-package update chain), the tip display and the resource manager's
// path index. Given once to AssetProxy::Configure; main thread. A display hook that is absent
// shows nothing; an absent hook that an operation cannot do without makes it throw, naming it.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace qel {

struct ContentHooks {
    // Runs the patch nodes' routines (host mode); the start-up sequence's component.
    engine::Ref<engine::Component> routineHost;
    std::function<void(float progress, bool isMainPackage)> showProgress;
    std::function<void()> showLoadingBar;
    std::function<void(const std::string& text, float seconds)> showTips;
    // The start-up sequence's version, manifest and download chain for a sub-package (host
    // mode); calls callback when the package is up to date, or failed with what ended the chain.
    std::function<void(const std::string& packageName, std::function<void()> callback,
                       std::function<void(const std::exception_ptr& failure)> failed)>
        updatePackageVersion;
    // The resource manager's index: a short file name to its location and to its package.
    std::function<std::string(std::string_view fileName)> getPath;
    std::function<std::string(std::string_view fileName)> getPackage;
};

} // namespace qel
