// A template asset (a ".prefab"): a detached prototype tree of scene objects, owned by the
// template and never placed in a scene, so its hooks never run. Instantiate makes the live
// copies. The template's name is its root object's. Main thread only.
#pragma once

#include <memory>

#include "engine/Asset.h"
#include "engine/GameObject.h"

namespace qel::engine {

class Template final : public Asset {
    QEL_CLASS(Template, (Asset), (), (), ())

    // root must be detached: in no scene and under no parent.
    explicit Template(std::unique_ptr<GameObject> root);

    std::string_view GetTypeName() const override { return TypeName; }
    const GameObject& Root() const { return *root_; }

private:
    std::unique_ptr<GameObject> root_;
};

} // namespace qel::engine
