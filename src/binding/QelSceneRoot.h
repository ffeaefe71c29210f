// A binding root for 3D scene content, with two small queries for scripts: a child found by name
// or path, and a random position on a square around the root (or another transform). A
// component; main thread only.
#pragma once

#include <string>

#include "binding/QelBindingRoot.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace qel {

class QelSceneRoot : public QelBindingRoot {
    QEL_CLASS(QelSceneRoot, (QelBindingRoot),
              (GetChild, (engine::Vector3(float) const)GetRandomPos, (engine::Vector3(engine::Transform&, float) const)GetRandomPos), (),
              ())
    QEL_HOTFIX_CLASS(QelSceneRoot, void())

    QelSceneRoot();

    // The transform at name (a child's name or a path) below the root, or none.
    engine::Transform* GetChild(std::string name) const;
    // (x + u1, y + u2, z) around the root's world position, u1 and u2 drawn in that order from
    // [-range / 2, range / 2].
    engine::Vector3 GetRandomPos(float range) const;
    engine::Vector3 GetRandomPos(engine::Transform& transform, float range) const;
};

} // namespace qel
