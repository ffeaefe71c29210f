// Puts a texture by two bound names, Paths[0] the template that holds the textures and Paths[1]
// the texture's name, on material MatIndex of Renderer under the texture property Property
// ("mainTexture" unless set). One load at a time: a pass while a load is in flight changes
// nothing. Renderers share their materials, so every renderer of that material shows the new
// texture. A component; main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "binding/QelBindMultiple.h"
#include "bindings/TemplatePictures.h"
#include "engine/media/Renderer.h"

namespace qel {

class QelBiundTexture final : public QelBindMultiple {
    QEL_CLASS(QelBiundTexture, (QelBindMultiple), (MatIndex, Property, Renderer, UpdateView), (), (_isLoading))
    QEL_HOTFIX_CLASS(QelBiundTexture, void())

    QelBiundTexture();

    std::int32_t MatIndex = 0;
    std::string Property = "mainTexture";
    engine::Ref<engine::Renderer> Renderer;

    void UpdateView() override;

private:
    // The load in flight, started and not awaited: it ends in Apply.
    static engine::Task<void> Load(engine::Ref<QelBiundTexture> self, std::string asset, std::string texture);
    void Apply(const std::optional<TemplatePictures>& loaded, const std::string& asset, const std::string& texture);
    engine::Material* Target() const;

    bool _isLoading = false;
};

} // namespace qel
