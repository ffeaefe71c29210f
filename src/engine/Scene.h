// A loaded scene: a name and the root objects it owns, in creation order. Scenes are owned by the
// scene manager; the special scene "DontDestroyOnLoad" holds the objects that survive loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace qel::engine {

class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& get_name() const { return name_; }
    int get_handle() const { return handle_; }
    bool get_isLoaded() const { return isLoaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

private:
    friend class Runtime;
    friend class SceneManager;
    friend class Transform;

    std::string name_;
    int handle_;
    bool isLoaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace qel::engine
