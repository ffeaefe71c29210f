/*
 * Keeps the loaded scenes in a list whose first entry is the persistent scene, and runs loads and
 * unloads against that list. LoadScene only queues; RunPendingLoads passes each request to
 * LoadSceneNow, which gets the roots from the source, clears the other scenes for a single load,
 * places the roots and then calls the sceneLoaded callbacks. Unloading destroys a scene's objects
 * while the scene is still in the list.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace qel::engine {

SceneManager::SceneManager()
{
    // Must come first: DontDestroyOnLoadScene() returns the front entry, and the unload loops stop
    // when one scene is left. It gets handle 1, "Untitled" handle 2.
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", nextHandle_++));
    CreateScene("Untitled");
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(std::string name)
{
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
    active_ = scenes_.back().get();
    return *active_;
}

void SceneManager::LoadScene(std::string name, LoadSceneMode mode)
{
    pending_.push_back({std::move(name), mode});
}

Scene& SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode)
{
    if (!source_)
        throw std::logic_error("cannot load scene '" + std::string(name) + "': no scene source is set");
    // Build first, so that a scene that does not load leaves the loaded ones as they were.
    return LoadSceneNow(name, source_(name), mode);
}

Scene& SceneManager::LoadSceneNow(std::string_view name, std::vector<std::unique_ptr<GameObject>> roots, LoadSceneMode mode)
{
    if (mode == LoadSceneMode::Single) {
        // Newest first, down to the persistent scene at index 0.
        while (scenes_.size() > 1)
            UnloadScene(*scenes_.back());
    }
    Scene& scene = CreateScene(std::string(name));
    GameObject::NoteStructureChanged();
    for (auto& root : roots)
        Runtime::Current().Place(std::move(root), nullptr, &scene);
    Log::Info("Scene '{}' loaded", name);
    // Iterates over a copy, so a callback may add or remove callbacks without invalidating the
    // loop.
    for (auto& callback : std::vector(sceneLoaded))
        callback(scene);
    return scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const
{
    for (auto& scene : scenes_)
        if (scene->get_name() == name)
            return scene.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& object)
{
    if (object.Parent())
        throw std::logic_error("DontDestroyOnLoad only works for root objects, not '" + object.GetPath() + "'");
    Scene* from = object.get_scene();
    Scene& to = DontDestroyOnLoadScene();
    if (!from || from == &to)
        return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& p) { return p.get() == &object; });
    // Only the owning pointer moves, so the object keeps its address; the emptied slot is erased
    // afterwards.
    to.roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    struct Move {
        Scene* scene;
        void operator()(GameObject& go) const
        {
            go.scene_ = scene;
            for (auto& child : go.children_)
                (*this)(*child);
        }
    };
    // The scene pointer is stored in each object, so the whole subtree has to be updated, not just
    // the root.
    Move{&to}(object);
}

void SceneManager::RunPendingLoads()
{
    // Takes the whole queue first: a load requested while these run lands in pending_ and waits
    // for the next call.
    auto loads = std::move(pending_);
    pending_.clear();
    for (auto& load : loads) {
        // Caught per load, so one that fails does not stop those queued after it.
        try {
            LoadSceneNow(load.name, load.mode);
        } catch (const std::exception& e) {
            Log::Error("Scene '{}' couldn't be loaded: {}", load.name, e.what());
        }
    }
}

void SceneManager::UnloadScene(Scene& scene)
{
    DestroyRoots(scene);
    scene.isLoaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    // Keeps the scene alive until the function returns, after it has left the list; if it was the
    // active one, the last remaining scene takes over.
    std::unique_ptr<Scene> removed = std::move(*it);
    scenes_.erase(it);
    if (active_ == removed.get())
        active_ = scenes_.back().get();
}

void SceneManager::UnloadAll()
{
    pending_.clear();
    while (scenes_.size() > 1)
        UnloadScene(*scenes_.back());
    DestroyRoots(DontDestroyOnLoadScene());
}

void SceneManager::DestroyRoots(Scene& scene)
{
    // First root first, each taken from the end of the list: erasing from the front would shift
    // every later root, once per root.
    std::reverse(scene.roots_.begin(), scene.roots_.end());
    auto& runtime = Runtime::Current();
    // Ends only because destroying a root takes it out of roots_.
    while (!scene.roots_.empty())
        runtime.DestroyImmediate(*scene.roots_.back());
}

} // namespace qel::engine
