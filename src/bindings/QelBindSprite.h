// Shows a picture by two bound names, Paths[0] the template that holds the pictures and Paths[1]
// the picture's name, on an image (Img; its own when none is set). Each pass hides the image until
// the picture it asked for has arrived through the asset facade; a pass while a load is in flight
// only hides it, and the picture of the load in flight is shown when it arrives. A component;
// main thread only.
#pragma once

#include <optional>
#include <string>

#include "binding/QelBindMultiple.h"
#include "bindings/TemplatePictures.h"
#include "engine/ui/Image.h"

namespace qel {

class QelBindSprite final : public QelBindMultiple {
    QEL_CLASS(QelBindSprite, (QelBindMultiple), (Img, Awake, UpdateView), (), (_isLoading))
    QEL_HOTFIX_CLASS(QelBindSprite, void())

    QelBindSprite();

    engine::Ref<engine::Image> Img;

    void Awake() override;
    void UpdateView() override;

private:
    // The load in flight, started and not awaited: it ends in Show.
    static engine::Task<void> Load(engine::Ref<QelBindSprite> self, std::string asset, std::string picture);
    void Show(const std::optional<TemplatePictures>& loaded, const std::string& asset, const std::string& picture);

    bool _isLoading = false;
};

} // namespace qel
