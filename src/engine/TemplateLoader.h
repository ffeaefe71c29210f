// Turns the JSON of a template (".prefab": one root object) or a scene (".scene": {"objects":
// [...]}) into detached trees of scene objects, in two passes: every object and component is built
// first, then the fields are set, so references resolve whichever comes first in the file. No hook
// runs here; they run when the trees are placed in a scene. Any problem throws ContentLoadError.
// Files come from content packages, so their size and nesting are bounded before they are read.
// The format and the limits are described in docs/content-format.md. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/AssetResolver.h"
#include "engine/ContentLoadError.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

namespace qel::engine {

class TemplateLoader {
public:
    // A longer file is refused unread.
    static constexpr std::size_t MaxFileBytes = 32 * 1024 * 1024;
    // Arrays and objects nested deeper anywhere in a file are refused before it is parsed.
    static constexpr std::size_t MaxNesting = 2048;
    // Scene objects nested deeper (a root is at depth 1) are refused.
    static constexpr std::size_t MaxObjectDepth = 1000;

    // Without a resolver, any field naming an asset is a load error.
    explicit TemplateLoader(const TypeRegistry& registry, AssetResolver* resolver = nullptr);

    // file names the source in error messages.
    [[nodiscard]] std::unique_ptr<GameObject> LoadTemplate(std::string_view text, std::string_view file) const;
    [[nodiscard]] std::vector<std::unique_ptr<GameObject>> LoadScene(std::string_view text, std::string_view file) const;

private:
    const TypeRegistry& registry_;
    AssetResolver* resolver_;
};

} // namespace qel::engine
