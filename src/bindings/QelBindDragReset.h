// Puts a dragged element back: when first active it records DragRect's local position, and every
// refresh whose Check() answers true puts DragRect back there. A binding component; main thread
// only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/RectTransform.h"

namespace qel {

class QelBindDragReset : public QelBindBoolen {
    QEL_CLASS(QelBindDragReset, (QelBindBoolen), (DragRect, Start, UpdateView), (), (_orignalPos))
    QEL_HOTFIX_CLASS(QelBindDragReset, void())

    QelBindDragReset();

    engine::Ref<engine::RectTransform> DragRect;

    void Start() override;
    void UpdateView() override;

private:
    engine::Vector3 _orignalPos{0, 0, 0};
};

} // namespace qel
