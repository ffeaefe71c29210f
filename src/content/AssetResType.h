// The kinds of resource whose names form the first segment of a resource path (see
// AssetProxy::GetFormatResPath). Plain values; any thread.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class AssetResType {
    Unit = 0,
    Config = 1,
    DataConfig = 2,
    SkillConfig = 3,
    Scene = 4,
    Code = 5,
    Effect = 6,
    Shader = 7,
    Material = 8,
    Sound = 9,
    PathFind = 10,
    Character = 11,
};
BOOST_DESCRIBE_ENUM(AssetResType, Unit, Config, DataConfig, SkillConfig, Scene, Code, Effect, Shader, Material, Sound,
                    PathFind, Character)

} // namespace qel
