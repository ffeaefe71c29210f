/*
 * Loads the preload list as a binary table and answers from it which sub-packages a branch has and
 * which panel to load ahead. Init has to complete before GetSubPackages or LoadPreload give a
 * result, because without the list both finish with nothing done. Language tables go through the
 * shared table set instead, which Awake creates.
 */
#include "config/ConfigManager.h"

#include <stdexcept>

#include "config/TableEntry.h"
#include "content/AssetProxy.h"
#include "content/PatchUpdater.h"
#include "content/ResourcesManager.h"
#include "engine/Runtime.h"

namespace qel {

namespace {

// Turns a missing resource manager into an error naming the operation, instead of a null
// dereference.
ResourcesManager& Resources(std::string_view operation)
{
    if (ResourcesManager::Ins == nullptr)
        throw std::logic_error("ConfigManager::" + std::string(operation) + ": no ResourcesManager is running");
    return *ResourcesManager::Ins;
}

} // namespace

void ConfigManager::Awake()
{
    // Tb is static, so a later manager keeps the table set that the first one made.
    if (!Tb)
        Tb = std::make_shared<Tables>();
    KeepRootAcrossScenes();
}

engine::Task<void> ConfigManager::Init()
{
    co_await LoadPreloadList();
    // Reached only when the list has loaded; a failed load leaves the configuration unmarked.
    Resources("Init").MarkConfigReady();
}

engine::Task<void> ConfigManager::LoadPreloadList()
{
    ByteBuffer bytes = co_await TableEntry::LoadBytesBuf(std::string(PreloadListLocation), PatchUpdater::DefaultPackageName);
    PreloadList = std::make_shared<PreloadListTable>(std::move(bytes));
}

engine::Task<std::optional<std::vector<std::string>>> ConfigManager::GetSubPackages(std::string name)
{
    if (!PreloadList)
        co_return std::nullopt;
    // A copy: the caller may keep it after the preload list is replaced or dropped.
    const TextListField& subpackages = PreloadList->Get(name).Subpackages;
    co_return std::vector<std::string>(subpackages.begin(), subpackages.end());
}

engine::Task<void> ConfigManager::LoadPreload()
{
    if (!PreloadList)
        co_return;
    const std::optional<std::string>& branch = Resources("LoadPreload").BranchName;
    // Only the first record of the branch counts, since the loop returns after loading its panel.
    // With no matching record nothing is loaded and no error is raised.
    for (const auto& record : PreloadList->DataList()) {
        if (!branch || std::string_view(record.Branch) != *branch)
            continue;
        if (record.Preloadlist.empty())
            throw std::out_of_range("ConfigManager::LoadPreload: branch " + std::string(record.Branch) +
                                    " lists no panel to preload (Preloadlist is empty)");
        // A copy: the load below may outlast the preload list.
        const std::string panel(record.Preloadlist.front());
        // The name is announced before the load starts, so it is known while the load is still
        // pending.
        ResourcesManager::Ins->SetPreloadPanel(panel);
        auto original = co_await AssetProxy::LoadSceneObjectWithPackage(panel, nullptr);
        // Looked up afresh after the wait rather than kept across it, so that a manager gone
        // meanwhile gives an error.
        Resources("LoadPreload").HoldPreloaded(std::move(original));
        co_return;
    }
}

engine::Task<std::shared_ptr<LanguageTable>> ConfigManager::LoadLanguageTable(std::string name, std::string package)
{
    if (!Tb)
        throw std::logic_error("ConfigManager::LoadLanguageTable: no ConfigManager has been created (Tb is absent)");
    return Tb->LoadAsyncLanguageTable(&TableEntry::LoadBytesBuf, std::move(name), std::move(package));
}

} // namespace qel
