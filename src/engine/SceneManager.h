// Loads scenes by name and keeps the loaded ones in load order. A load requested during a frame
// takes effect at the end of that frame; a single load first destroys every object that is not
// marked to survive loads. Where a scene's objects come from is a source set by the application
// (the built-in folder, later the content packages). Owned by the runtime; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"

namespace qel::engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    // Builds the root objects of the named scene as detached trees; throws when there is no such
    // scene or it does not load.
    using SceneSource = std::function<std::vector<std::unique_ptr<GameObject>>(std::string_view name)>;

    SceneManager();
    ~SceneManager();

    void SetSceneSource(SceneSource source) { source_ = std::move(source); }

    // Queues a load; it happens at the end of the current frame.
    void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (start-up, tools, tests). Hooks of the new objects run before it returns.
    Scene& LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same with roots built elsewhere (a scene read from a content package).
    Scene& LoadSceneNow(std::string_view name, std::vector<std::unique_ptr<GameObject>> roots, LoadSceneMode mode);
    // An empty scene, made the active one.
    Scene& CreateScene(std::string name);

    Scene& GetActiveScene() const { return *active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene* GetSceneByName(std::string_view name) const;
    // Every loaded scene in load order, the "DontDestroyOnLoad" scene first.
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    Scene& DontDestroyOnLoadScene() const { return *scenes_.front(); }
    // The first component of type T on an object active in the hierarchy, searching the scenes in
    // load order and each scene's objects depth first; null when there is none.
    template <class T>
    T* FindObjectOfType() const
    {
        for (auto& scene : scenes_)
            for (auto& root : scene->Roots())
                if (T* found = root->GetComponentInChildren<T>())
                    return found;
        return nullptr;
    }
    // Moves a root object (and its subtree) into the "DontDestroyOnLoad" scene.
    void DontDestroyOnLoad(GameObject& root);

    bool HasPendingLoads() const { return !pending_.empty(); }
    // Runs the queued loads; called by the runtime at the end of a frame.
    void RunPendingLoads();
    // Destroys every scene's objects, the surviving ones too (shut-down).
    void UnloadAll();

    // Callbacks after a scene has loaded and its objects' Awake/OnEnable ran.
    std::vector<std::function<void(Scene&)>> sceneLoaded;

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };

    void UnloadScene(Scene& scene);
    // Destroys a scene's roots in their order, with their hooks.
    void DestroyRoots(Scene& scene);

    SceneSource source_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<PendingLoad> pending_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
};

} // namespace qel::engine
