// Lets pointer hits pass through an image while its piece is dragged, so that what lies under it
// can be aimed at: begin drag calls the bound function with no arguments and makes HideImage
// ignore hits; end drag makes it take them again. It hears only begin and end drag, so it sits
// beside a component that handles the drag itself. A binding component; main thread only.
#pragma once

#include "binding/QelBindFunction.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

namespace qel {

class QelDragItemHideRay : public QelBindFunction, public engine::IBeginDragHandler, public engine::IEndDragHandler {
    QEL_CLASS(QelDragItemHideRay, (QelBindFunction), (HideImage, Start, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelDragItemHideRay, void())

    QelDragItemHideRay();

    engine::Ref<engine::Image> HideImage;

    void Start() override;
    void UpdateView() override;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

} // namespace qel
