/*
 * Hands out a scene's roots as plain pointers in a new vector; ownership stays with the scene.
 */
#include "engine/Scene.h"

namespace qel::engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& root : roots_)
        roots.push_back(root.get());
    return roots;
}

} // namespace qel::engine
