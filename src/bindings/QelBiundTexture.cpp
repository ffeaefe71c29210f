/*
 * A refresh checks the material and the names, then starts a detached load whose end calls Apply,
 * which finds the texture and sets it. _isLoading is held from the start of the load until Apply,
 * so loads cannot finish out of order. The material is looked up again in Apply, since the
 * renderer or its list may have changed meanwhile.
 */
#include "bindings/QelBiundTexture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/media/Material.h"

namespace qel {

QelBiundTexture::QelBiundTexture()
{
    QEL_HOTFIX_CTOR(void());
}

// Null when the renderer is gone or MatIndex is outside its list: with 2 materials only 0 and 1
// pass.
engine::Material* QelBiundTexture::Target() const
{
    engine::Renderer* renderer = Renderer.Get();
    if (!renderer || MatIndex < 0)
        return nullptr;
    const auto& materials = renderer->get_materials();
    return static_cast<std::size_t>(MatIndex) < materials.size() ? materials[MatIndex].get() : nullptr;
}

void QelBiundTexture::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (!Target() || _isLoading)
        return;
    const auto names = PictureNames(Values);
    if (!names)
        return;
    // Set before the call: should the load end without suspending, Apply has already cleared the
    // flag on return, and setting it afterwards would block later updates.
    _isLoading = true;
    // Load holds a reference rather than this, because the binding may be destroyed before the
    // load ends.
    Load(engine::Ref<QelBiundTexture>(*this), names->first, names->second).Detach();
}

engine::Task<void> QelBiundTexture::Load(engine::Ref<QelBiundTexture> self, std::string asset, std::string texture)
{
    const std::optional<TemplatePictures> loaded = co_await LoadTemplatePictures(asset);
    if (QelBiundTexture* binding = self.Get())
        binding->Apply(loaded, asset, texture);
}

void QelBiundTexture::Apply(const std::optional<TemplatePictures>& loaded, const std::string& asset, const std::string& texture)
{
    // Cleared ahead of the early returns, so a failed load does not block the next one.
    _isLoading = false;
    engine::Material* material = Target();
    if (!material || !loaded)
        return;
    auto found = loaded->pictures->GetTexture(texture);
    if (!found) {
        engine::Log::Error("{}: the pictures of {} hold no texture {}", get_gameObject().get_name(), asset, texture);
        return;
    }
    material->SetTexture(Property, std::move(found));
}

} // namespace qel
