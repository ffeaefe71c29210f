// Feeds arbitrary text to the template and scene loader, with the engine's and the UI's component
// types registered, and checks that it either loads or refuses with a ContentLoadError, never
// anything else. What loads is placed in a scene (a template through Instantiate) and runs one
// frame, so that the loaded fields meet the components' hooks. The first byte picks the kind.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

using namespace qel::engine;

namespace {

// Resolves every location to a small text asset, and "*.prefab" to nothing.
class TextAssets final : public AssetResolver {
public:
    std::shared_ptr<Asset> Load(std::string_view location, std::string_view) override
    {
        if (location.ends_with(".prefab"))
            return nullptr;
        return std::make_shared<TextAsset>(std::string(location), "text");
    }
};

const TypeRegistry& Registry()
{
    static TypeRegistry& registry = []() -> TypeRegistry& {
        Log::SetConsole(false);
        RegisterUiTypes(TypeRegistry::Default());
        return TypeRegistry::Default();
    }();
    return registry;
}

void Run(bool scene, std::string_view text)
{
    TextAssets assets;
    const TemplateLoader loader(Registry(), &assets);
    if (scene) {
        auto roots = loader.LoadScene(text, "fuzz.scene");
        Runtime runtime({.clock = ClockMode::FixedStep});
        runtime.Scenes().LoadSceneNow("fuzz", std::move(roots), LoadSceneMode::Single);
        runtime.Frame();
    } else {
        Template prototype(loader.LoadTemplate(text, "fuzz.prefab"));
        Runtime runtime({.clock = ClockMode::FixedStep});
        Instantiate(prototype);
        runtime.Frame();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        Run(data[0] & 1, text);
    } catch (const ContentLoadError&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "not a load error: %s\n", e.what());
        std::abort();
    }
    return 0;
}
