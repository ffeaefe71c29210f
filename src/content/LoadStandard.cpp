/*
 * Renames matching materials in place, so on a later enable a material that no longer carries the
 * "Standard" name is skipped.
 */
#include "content/LoadStandard.h"

#include <stdexcept>

#include "content/ResourcesManager.h"

namespace qel {

void LoadStandard::OnEnable()
{
    if (Renderer == nullptr)
        return;
    for (const auto& material : Renderer->get_materials()) {
        if (!material || material->shaderName != StandardShaderName)
            continue;
        // Checked only once a matching material turns up, so a model without one needs no
        // ResourcesManager.
        if (ResourcesManager::Ins == nullptr)
            throw std::logic_error("LoadStandard: no ResourcesManager holds the replacement shader");
        material->shaderName = ResourcesManager::Ins->StanardShader;
    }
}

} // namespace qel
