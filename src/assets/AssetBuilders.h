// What a package entry's bytes become: one table from the entry's extension to the builder of its
// asset class (templates, timelines, animation clips and controllers, video and audio clips,
// pictures, shader variants); any other file is a TextAsset. Bytes that do not read as their kind
// throw AssetError naming the package and the entry, with the reader's error nested inside.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Asset.h"
#include "engine/AssetResolver.h"
#include "engine/TypeRegistry.h"

namespace qel::assets {

// What a builder may need besides the bytes: the component types of templates, and where the
// assets that a template or a timeline names are loaded from (the package itself).
struct BuildContext {
    std::string_view package;
    const engine::TypeRegistry& types;
    engine::AssetResolver& resolver;
};

class AssetBuilders {
public:
    // entry is the file's location in the package ("Assets/UI/Panel.prefab", a sub-asset
    // "Atlas.png#icon"); its extension, in any case, chooses the builder.
    static std::shared_ptr<engine::Asset> Build(const BuildContext& context, const std::string& entry, std::string bytes);
    // The asset in the class a typed field wants it: a picture (a Sprite over the whole texture)
    // gives its texture where a Texture2D is wanted. Anything else is handed back as it is.
    static std::shared_ptr<engine::Asset> AsWanted(std::shared_ptr<engine::Asset> asset, std::string_view typeName);
};

} // namespace qel::assets
