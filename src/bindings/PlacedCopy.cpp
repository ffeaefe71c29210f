/*
 * Turns a finished load into a live object. The template and the parent can both be missing by
 * then, so each is checked before anything is cloned and a throw leaves no half-made copy behind.
 */
#include "bindings/PlacedCopy.h"

#include <stdexcept>

#include <fmt/format.h>

namespace qel {

engine::GameObject& PlaceCopy(const std::shared_ptr<engine::Template>& original, const std::string& asset,
                              const engine::Ref<engine::Transform>& parent, const Placement& placement, bool shown)
{
    if (!original)
        throw std::runtime_error(fmt::format("no template \"{}\" in the main package", asset));
    engine::Transform* under = parent.Get();
    if (!under)
        throw std::runtime_error(fmt::format("the parent for \"{}\" was destroyed while it loaded", asset));
    return CloneUnder(*original, *under, placement, shown);
}

} // namespace qel
