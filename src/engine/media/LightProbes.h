// A set of baked light probes: where they sit in the scene. Plain data: the lighting they hold is
// not kept headless. Shared by whoever installs it in the LightmapSettings; main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace qel::engine {

class LightProbes final : public Asset {
    QEL_CLASS(LightProbes, (Asset), (positions, get_count), (), ())

    explicit LightProbes(std::string name, std::vector<Vector3> at = {}) : Asset(std::move(name)), positions(std::move(at)) {}

    std::string_view GetTypeName() const override { return TypeName; }

    std::vector<Vector3> positions;
    int get_count() const { return static_cast<int>(positions.size()); }
};

} // namespace qel::engine
