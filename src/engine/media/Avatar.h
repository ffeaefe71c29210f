// The body description an animator animates through: which skeleton its clips are retargeted
// to. Headless runs keep it as data only (its name and whether it is humanoid), so that content
// can take it off an animator and put it back. Shared by the animators that use it; main thread.
#pragma once

#include <string>

#include "engine/Asset.h"

namespace qel::engine {

class Avatar final : public Asset {
    QEL_CLASS(Avatar, (Asset), (isHuman), (), ())

    explicit Avatar(std::string name = "Avatar") : Asset(std::move(name)) {}
    std::string_view GetTypeName() const override { return TypeName; }

    bool isHuman = false;
};

} // namespace qel::engine
