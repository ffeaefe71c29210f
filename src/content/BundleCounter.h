// The use count of one bundle in the older bundle-level bookkeeping that scripts still reach
// through the resource manager's shared maps: counts follow the dependency lists the scripts set,
// and a count that falls to zero may unload its bundle. Owned by those maps; main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/Describe.h"

namespace qel {

class ResourcesManager;

// A bundle that a counter can unload, together with everything loaded from it.
class LoadedBundle {
public:
    virtual ~LoadedBundle() = default;
    virtual void Unload(bool unloadAllLoadedObjects) = 0;
};

class BundleCounter {
    QEL_CLASS(BundleCounter, (), (Path, AssetBundleName, UseCount, Add, Sub), (), ())

    std::string Path;
    std::string AssetBundleName;
    std::shared_ptr<LoadedBundle> Bundle;
    int UseCount = 0;

    // One more use; with isDep, one more for each direct dependency that has a counter.
    void Add(bool isDep);
    // One use less, passed down the dependency lists; may unload the bundle (IsUnloadAssets).
    void Sub();

    static inline int s_loadNumber = 0;
    static inline int s_loadNumberMax = 1;

private:
    static ResourcesManager& Manager();

    bool _isFirst = true;
};

} // namespace qel
