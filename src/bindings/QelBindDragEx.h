// Drag pieces into slots: each entry of ConfigArrary ties one pointer event kind of one piece to a
// Lua function of the bound table. Begin drag and drag call it with "BeginDrag" or "Drag" (a drag
// also moves the piece by the pointer's movement in canvas units); on end drag a piece that
// overlaps its drop area snaps into the lowest free slot (or back into the slot it sits in, then
// calling nothing), and one that does not goes back to where it started and frees its slot; the
// function then gets "true"/"false" whether the piece's slot is its right one and whether every
// slot is taken. All pieces share one list of slots. A binding component; main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "binding/QelBinding.h"
#include "bindings/DragConfig.h"
#include "bindings/DragConfigPri.h"
#include "engine/ui/PointerEventData.h"

namespace qel {

class QelBindDragEx : public QelBinding {
    QEL_CLASS(QelBindDragEx, (QelBinding),
              (ConfigArrary, CurrentDragState, Awake, Start, UpdateView, IsRectTransformOverlap), (), ())
    QEL_HOTFIX_CLASS(QelBindDragEx, void())

    QelBindDragEx();

    // One entry per (piece, event kind).
    std::vector<DragConfig> ConfigArrary;
    // Entry i is true while a piece sits in slot i.
    std::vector<bool> CurrentDragState;

    void Awake() override;
    void Start() override;
    void UpdateView() override;
    void DisposeHandling() override;

    // Whether the two rectangles, centred on their transforms' world positions with the sizes of
    // their own rects, overlap on both axes; touching edges do not. A missing one is an error.
    bool IsRectTransformOverlap(engine::RectTransform* rect1, engine::RectTransform* rect2) const;

private:
    void Attach(std::size_t entry);
    void OnEntryEvent(std::size_t entry, int kind, engine::PointerEventData& data);
    void EndDrag(std::size_t entry);
    // Moves the entry's piece onto the world position of its slot; logged when there is no such slot.
    void PutInSlot(std::size_t entry, int slot) const;
    int TakeFreeSlot();
    void Call(std::size_t entry, const auto&... args) const;

    std::vector<DragConfigPri> ConfigArraryPri;
};

} // namespace qel
