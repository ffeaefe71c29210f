// One entry of a drag-into-slots binding, set in the scene: which piece is dragged, the drop area
// it must overlap on release, the slots it snaps to (index = slot number), which slot is its
// right answer, the pointer event kind the entry handles (13 begin drag, 5 drag, 14 end drag) and
// the key of the Lua function it calls. SourceIsDrag, CurrentIndex and InitPos are kept by the
// binding while it runs. A value record; main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/FieldRecord.h"
#include "engine/RectTransform.h"

namespace qel {

struct DragConfig {
    QEL_CLASS(DragConfig, (),
              (Source, TargetDrag, Targets, SourceIsDrag, CurrentIndex, RightIndex, Type, CallLuaFunc, MoveOffset,
               InitPos),
              (), ())
    static constexpr bool IsFieldRecord = true;

    engine::Ref<engine::RectTransform> Source;
    engine::Ref<engine::RectTransform> TargetDrag;
    std::vector<engine::Ref<engine::RectTransform>> Targets;
    // The piece sits in a slot.
    bool SourceIsDrag = false;
    // The slot the piece sits in, or last sat in.
    int CurrentIndex = 0;
    int RightIndex = 0;
    // The pointer event kind, as the event trigger numbers them.
    int Type = 0;
    std::string CallLuaFunc;
    // Added to the piece's position on every drag event.
    engine::Vector2 MoveOffset{0, 0};
    // The piece's anchored position when the binding started.
    engine::Vector2 InitPos{0, 0};
};

} // namespace qel
