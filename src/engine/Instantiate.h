// Live copies of scene objects and templates. A copy is deep: every object and component of the
// tree, each component re-created through the type registry and its public fields copied;
// references into the copied tree point to the copies, references outside keep their targets.
// The copy's root is named after the original's, followed by "(Clone)". Main thread only.
#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

namespace qel::engine {

// The detached copy (no hooks have run). Throws, naming the type, for a component whose type is
// not registered.
std::unique_ptr<GameObject> CloneTree(const GameObject& original, const TypeRegistry& registry);

// Copies through TypeRegistry::Default() and places the copy under parent, or as a root of the
// active scene; its Awake and OnEnable run (if it is active) before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const Template& original, Transform* parent = nullptr);

} // namespace qel::engine
