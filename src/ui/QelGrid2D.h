// A bound grid whose visible area and cell pitch are settings (ContentSize, CellSize) rather
// than rectangles, and whose content (Content) is scrolled by its local position. The content
// rectangle the cells go under is the first child of the grid's first child, looked for again
// every frame until there is one. The computed content size is kept in sizeDelta only, applied to
// nothing. A component; main thread.
#pragma once

#include "binding/QelBindGrid.h"

namespace qel {

class QelGrid2D : public QelBindGrid {
    QEL_CLASS(QelGrid2D, (QelBindGrid),
              (ContentSize, CellSize, Content, sizeDelta, Awake, Update, InitGridContent, GetCurScrollPerLineIndex,
               SelectIndex),
              (), ())
    QEL_HOTFIX_CLASS(QelGrid2D, void())

    QelGrid2D();

    // The visible area.
    engine::Vector2 ContentSize{0, 0};
    // One cell without spacing.
    engine::Vector2 CellSize{0, 0};
    // What scrolls.
    engine::Ref<engine::Transform> Content;
    // The content size InitGridContent computed.
    engine::Vector2 sizeDelta{0, 0};

    void Awake() override;
    void Update() override;
    void InitGridContent(int data_count) override;
    int GetCurScrollPerLineIndex() override;
    void SelectIndex(int index) override;

private:
    void FindContentRect();
    engine::Vector3 ContentLocalPosition() const;
    void SetContentLocalPosition(const engine::Vector3& local);
};

} // namespace qel
