/*
 * Maps short asset names to locations and packages, and manages what is loaded through them.
 * CollectPath fills the index from a package's tagged assets; the hooks set by WireHooks then
 * answer name lookups from it through the running instance. LoadConfig reads preload lists and
 * holds the resulting templates until Release drops them and shuts the content service down. Awake
 * must have published Ins before a hook is called, and a package must be collected before its
 * names resolve.
 */
#include "content/ResourcesManager.h"

#include <stdexcept>

#include "content/AssetProxy.h"
#include "content/PatchUpdater.h"
#include "content/ResourcesConfig.h"
#include "engine/Application.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace qel {

using engine::Log;
using engine::Task;

namespace {

constexpr std::string_view UiTag = "UI";
constexpr std::string_view LanguageTag = "Language";
constexpr std::string_view ConfigTag = "Config";
constexpr std::string_view BinaryFolder = "Assets/ART/Binary/";
constexpr std::string_view ConfigFolder = "Assets/ResN/Common/Config/";

// Reads a raw file of the main package; the folder constants end in "/", so the name is appended
// directly.
std::optional<std::string> ReadMainPackageFile(std::string_view folder, const std::string& name)
{
    return AssetProxy::Package(PatchUpdater::DefaultPackageName).ReadRawFile(std::string(folder) + name);
}

} // namespace

ResourcesManager::ResourcesManager()
{
    QEL_HOTFIX_CTOR(void());
}

void ResourcesManager::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    Ins = this;
    _isInit = false;
}

std::string ResourcesManager::ShortName(std::string_view location)
{
    QEL_HOTFIX_STATIC(ShortName, location);
    // For "Assets/UI/Main.prefab" the last slash is at 9 and the last dot at 14, so four
    // characters from 10 give "Main". With several dots only the last extension goes: "a.b.prefab"
    // gives "a.b".
    const std::size_t slash = location.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = location.rfind('.');
    // A dot before start belongs to a folder name, as in "v1.2/file", and does not count as an
    // extension.
    if (dot == std::string_view::npos || dot < start)
        throw std::invalid_argument("ResourcesManager: location \"" + std::string(location) +
                                    "\" has no extension, so it has no short name");
    return std::string(location.substr(start, dot - start));
}

void ResourcesManager::Index(const std::string& location, const std::string& package)
{
    const std::string name = ShortName(location);
    // Short names share one index across packages. On a clash both locations are logged and the
    // later one wins.
    if (auto known = _dicAssetPath.find(name); known != _dicAssetPath.end()) {
        Log::Warning("资源名重复：" + location);
        Log::Warning("资源名重复：" + known->second);
    }
    // Both maps are written together, so a name's path and package always come from the same Index
    // call.
    _dicAssetPath.insert_or_assign(name, location);
    _dicAssetPackage.insert_or_assign(name, package);
}

Task<void> ResourcesManager::CollectPath(std::string package)
{
    for (const std::string& location : AssetProxy::GetAssetPathsByTag(UiTag, package))
        if (!location.empty())
            Index(location, package);
    for (const std::string& location : AssetProxy::GetAssetPathsByTag(LanguageTag, package)) {
        if (location.empty())
            continue;
        // Checked only once a table is found, so a package without language tables needs no
        // loader.
        if (!s_languageConfigLoader)
            throw std::logic_error("ResourcesManager::CollectPath: package " + package + " has the language table " +
                                   location + " but no LanguageManager is running to take it");
        // Tables are loaded one after another, each finished before the next starts.
        co_await s_languageConfigLoader(location, package);
    }
    // Set last: an exception from indexing or from a language table leaves the flag as it was.
    if (package == PatchUpdater::DefaultPackageName)
        _isInitBinary = true;
}

std::optional<std::string> ResourcesManager::GetPath(std::string_view abName) const
{
    QEL_HOTFIX(GetPath, abName);
    auto found = _dicAssetPath.find(abName);
    return found == _dicAssetPath.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> ResourcesManager::getPackage(std::string_view name) const
{
    QEL_HOTFIX(getPackage, name);
    auto found = _dicAssetPackage.find(name);
    return found == _dicAssetPackage.end() ? std::nullopt : std::optional(found->second);
}

engine::BuiltinAssets& ResourcesManager::Builtin()
{
    // Created on first use, so the built-in path is read then and kept for this manager's
    // lifetime.
    if (!_builtin)
        _builtin = std::make_unique<engine::BuiltinAssets>(engine::Application::get_builtinPath());
    return *_builtin;
}

Task<void> ResourcesManager::LoadConfig(std::string package)
{
    for (const std::string& location : AssetProxy::GetAssetPathsByTag(ConfigTag, package)) {
        if (location.empty())
            continue;
        // The package supplies only the name: a tagged location ending in "/Main.json" makes Load
        // read "Config/Main.json" from the built-in folder.
        const std::shared_ptr<const ResourcesConfig> config = ResourcesConfig::Load(Builtin(), ShortName(location));
        for (const std::string& name : config->ProloadingList) {
            // Set before the wait, so PreLoadPanel names the template being loaded; afterwards it
            // keeps the last name.
            PreLoadPanel = name;
            HoldPreloaded(co_await AssetProxy::LoadSceneObjectWithPackage(name, nullptr));
        }
    }
}

std::optional<std::string> ResourcesManager::GetBinary(const std::string& name, bool isRemove)
{
    QEL_HOTFIX(GetBinary, name, isRemove);
    Log::Error("!!!!!!!!!!不能走这里");
    return ReadMainPackageFile(BinaryFolder, name);
}

std::optional<std::string> ResourcesManager::GetConfigBinary(const std::string& name, bool isRemove)
{
    QEL_HOTFIX(GetConfigBinary, name, isRemove);
    return ReadMainPackageFile(ConfigFolder, name);
}

void ResourcesManager::HoldPreloaded(std::shared_ptr<engine::Template> original)
{
    // A load that gave no template is skipped, so the list never holds null.
    if (original)
        _preloaded.push_back(std::move(original));
}

void ResourcesManager::TrackObject(const engine::Object& object, std::shared_ptr<BundleCounter> counter)
{
    // Keyed by instance ID; tracking the same object again replaces its counter.
    _objectAndCounterDic.insert_or_assign(object.GetInstanceID(), std::move(counter));
}

void ResourcesManager::GiveBackAsset(engine::Object* t)
{
    QEL_HOTFIX(GiveBackAsset, t);
    if (!t)
        return;
    if (auto counter = _objectAndCounterDic.find(t->GetInstanceID()); counter != _objectAndCounterDic.end())
        counter->second->Sub();
    // Only game objects are destroyed; any other object just has its use count lowered, if it is
    // tracked.
    if (auto* object = dynamic_cast<engine::GameObject*>(t))
        engine::Object::Destroy(object);
}

void ResourcesManager::LoadHotPanel()
{
    QEL_HOTFIX(LoadHotPanel);
    // Null when the prefab is missing or is not a template.
    auto original = std::dynamic_pointer_cast<engine::Template>(Builtin().Load(HotPanelLocation, engine::Template::TypeName));
    if (!original)
        throw std::runtime_error("ResourcesManager::LoadHotPanel: the built-in folder has no " +
                                 std::string(HotPanelLocation));
    engine::GameObject& panel = engine::Instantiate(*original);
    _hotPanel = &panel;
    panel.SetActive(true);
}

void ResourcesManager::UnloadHotPanel()
{
    QEL_HOTFIX(UnloadHotPanel);
    Log::Info("UnloadHotPanel:2414");
    // Covers both a panel never loaded and one already destroyed, since the Ref then compares
    // equal to null.
    if (_hotPanel == nullptr)
        return;
    Log::Info("UnloadHotPanel:2417");
    engine::Object::Destroy(_hotPanel.Get());
    _hotPanel = nullptr;
}

void ResourcesManager::DestroyOnRelease(engine::GameObject& object)
{
    QEL_HOTFIX_STATIC(DestroyOnRelease, object);
    s_destroyOnRelease.emplace_back(&object);
}

Task<void> ResourcesManager::Release()
{
    // The held templates are let go before the content service shuts down.
    _preloaded.clear();
    AssetProxy::Shutdown();
    // The static list is emptied before the loop, so objects registered during destruction go into
    // a fresh list and a second Release does not revisit these. Objects already destroyed are
    // skipped.
    for (const engine::Ref<engine::GameObject>& object : std::exchange(s_destroyOnRelease, {}))
        if (object != nullptr)
            engine::Object::DestroyImmediate(object.Get());
    // Nothing is awaited here; this statement is what makes the function a coroutine returning a
    // Task.
    co_return;
}

ResourcesManager& ResourcesManager::Running(std::string_view operation)
{
    ResourcesManager* manager = Ins.Get();
    if (!manager)
        throw std::logic_error("AssetProxy::" + std::string(operation) + ": no ResourcesManager is running");
    return *manager;
}

void ResourcesManager::WireHooks(ContentHooks& hooks)
{
    // The manager is looked up at each call, so the hooks follow a replaced Ins. An unindexed name
    // gives an empty string, whereas having no manager throws.
    hooks.getPath = [](std::string_view fileName) { return Running("getPath").GetPath(fileName).value_or(""); };
    hooks.getPackage = [](std::string_view fileName) { return Running("getPackage").getPackage(fileName).value_or(""); };
}

} // namespace qel
