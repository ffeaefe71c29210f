/*
 * Keeps one bundle's use count in step with its dependencies. Add and Sub change the bundle's own
 * count first, then look up its name in the manager's dependency lists and reach the listed
 * bundles through the shared counter map. When Sub brings a count to zero, the bundle itself may
 * be unloaded.
 */
#include "content/BundleCounter.h"

#include <stdexcept>
#include <utility>

#include "content/ResourcesManager.h"
#include "engine/Log.h"

namespace qel {

using engine::Log;

ResourcesManager& BundleCounter::Manager()
{
    ResourcesManager* manager = ResourcesManager::Ins.Get();
    if (!manager)
        throw std::logic_error("BundleCounter: no ResourcesManager holds the counters");
    return *manager;
}

void BundleCounter::Add(bool isDep)
{
    ++UseCount;
    ResourcesManager& manager = Manager();
    // Dependencies are counted with false, which ends the walk at the direct ones.
    if (!isDep || !manager.BundleAndDependenciesDic)
        return;
    auto listed = manager.BundleAndDependenciesDic->find(AssetBundleName);
    if (listed == manager.BundleAndDependenciesDic->end())
        return;
    for (const std::string& dependency : listed->second)
        if (auto counter = manager.AssetAndUseInfoDic.find(dependency); counter != manager.AssetAndUseInfoDic.end())
            counter->second->Add(false);
}

void BundleCounter::Sub()
{
    --UseCount;
    ResourcesManager& manager = Manager();
    if (manager.BundleAndDependenciesDic) {
        if (auto listed = manager.BundleAndDependenciesDic->find(AssetBundleName);
            listed != manager.BundleAndDependenciesDic->end()) {
            for (const std::string& dependency : listed->second) {
                auto counter = manager.AssetAndUseInfoDic.find(dependency);
                if (counter != manager.AssetAndUseInfoDic.end())
                    counter->second->Sub();
                else
                    Log::Error("BundleCounter Sub() err:'{}' dependencies resources '{}' at Ins.AssetAndUseInfoDic not found!",
                               AssetBundleName, dependency);
            }
        }
    }
    // Dependencies have been released by now. Emptying Bundle before the call means that a further
    // Sub at or below zero can't unload it twice.
    if (UseCount <= 0 && Bundle && manager.IsUnloadAssets) {
        std::exchange(Bundle, nullptr)->Unload(true);
        Log::Info("Unload Bundle:{}", AssetBundleName);
    }
}

} // namespace qel
