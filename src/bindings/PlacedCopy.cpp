#include "bindings/PlacedCopy.h"

#include <stdexcept>

#include <fmt/format.h>

#include "content/AssetProxy.h"

namespace qel {

engine::Task<engine::Ref<engine::GameObject>> LoadPlacedCopy(std::string asset, engine::Ref<engine::Transform> parent,
                                                             Placement placement, bool shown)
{
    const std::shared_ptr<engine::Template> original = co_await AssetProxy::LoadSceneObject(asset, nullptr);
    if (!original)
        throw std::runtime_error(fmt::format("no template \"{}\" in the main package", asset));
    engine::Transform* under = parent.Get();
    if (!under)
        throw std::runtime_error(fmt::format("the parent for \"{}\" was destroyed while it loaded", asset));
    engine::GameObject& copy = CloneUnder(*original, *under, placement, shown);
    co_return engine::Ref<engine::GameObject>(&copy);
}

} // namespace qel
