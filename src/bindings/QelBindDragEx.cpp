/*
 * Routes UI drag events to one Lua function per entry and keeps the books on which slots are
 * taken. Awake sizes the lists, Start fetches the functions, records home positions and attaches
 * listeners, and each listener brings its entry index back to OnEntryEvent. ConfigArrary and
 * ConfigArraryPri are parallel and read with the same index, so their order must not change once
 * listeners are attached. A drop updates CurrentDragState first and calls Lua last, so the
 * reported results describe the new state.
 */
#include "bindings/QelBindDragEx.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "binding/LuaReferences.h"
#include "binding/TableFunction.h"
#include "ui/CanvasScalerAdjust.h"
#include "engine/Log.h"
#include "engine/ui/EventTrigger.h"

namespace qel {
namespace {

using engine::EventTriggerType;

// Plain integers, so that a configured Type can be compared before it is cast to the enum.
constexpr int BeginDragKind = static_cast<int>(EventTriggerType::BeginDrag);
constexpr int DragKind = static_cast<int>(EventTriggerType::Drag);
constexpr int EndDragKind = static_cast<int>(EventTriggerType::EndDrag);

// Scripts receive these words as strings. In Lua the string "false" counts as true in a condition,
// so a script has to compare the text.
const char* TrueFalse(bool value)
{
    return value ? "true" : "false";
}

// The trigger's entry for the kind, made when there is none.
engine::EventTrigger::Entry& EntryFor(engine::GameObject& piece, EventTriggerType kind)
{
    auto* trigger = piece.GetComponent<engine::EventTrigger>();
    if (!trigger)
        trigger = &piece.AddComponent<engine::EventTrigger>();
    for (auto& entry : trigger->triggers)
        if (entry.eventID == kind)
            return entry;
    return trigger->AddEntry(kind);
}

} // namespace

QelBindDragEx::QelBindDragEx()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindDragEx::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Awake);
    QelBinding::Awake();
    ConfigArraryPri = std::vector<DragConfigPri>(ConfigArrary.size());
    // The first entry with any Targets sets the number of slots for all pieces: three targets
    // append three free slots. With no targets anywhere nothing is appended.
    const auto withSlots = std::ranges::find_if(ConfigArrary, [](const DragConfig& c) { return !c.Targets.empty(); });
    if (withSlots != ConfigArrary.end())
        CurrentDragState.insert(CurrentDragState.end(), withSlots->Targets.size(), false);
}

void QelBindDragEx::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Start);
    QelBinding::Start();
    if (ConfigArrary.empty())
        return;
    // Entries set by a script after creation get their place too.
    ConfigArraryPri.resize(ConfigArrary.size());
    // A valid function in the first entry is taken as the sign that the setup has run; going on
    // would attach the listeners a second time.
    if (ConfigArraryPri.front().CallLuaFunc.IsValid())
        return;
    for (std::size_t i = 0; i < ConfigArrary.size(); ++i) {
        DragConfig& config = ConfigArrary[i];
        FetchTableFunction(Table(), config.CallLuaFunc, get_gameObject(), ConfigArraryPri[i].CallLuaFunc);
        if (!config.Source) {
            engine::Log::Error("{}: ConfigArrary[{}] has no Source; the entry does nothing", get_gameObject().GetPath(), i);
            continue;
        }
        // The home position for a drop that misses, recorded before this entry's listener can move
        // the piece. Each entry keeps its own, even when several share a piece.
        config.InitPos = config.Source->anchoredPosition;
        Attach(i);
    }
}

void QelBindDragEx::UpdateView()
{
    // Neither refreshes the base nor fetches again: the functions found in Start stay in use.
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
}

void QelBindDragEx::DisposeHandling()
{
    QelBinding::DisposeHandling();
    for (DragConfigPri& pri : ConfigArraryPri)
        pri.CallLuaFunc.Release();
}

// An entry of a kind the piece's trigger already has joins that entry, so that every configured
// entry runs.
void QelBindDragEx::Attach(std::size_t entry)
{
    const int kind = ConfigArrary[entry].Type;
    if (kind != BeginDragKind && kind != DragKind && kind != EndDragKind)
        return;
    // The listener belongs to the piece's trigger and can outlive this binding, hence the Ref. It
    // carries an index instead of a pointer into ConfigArrary, because a pointer would dangle if
    // the vector reallocated.
    engine::Ref<QelBindDragEx> self(this);
    EntryFor(ConfigArrary[entry].Source->get_gameObject(), static_cast<EventTriggerType>(kind))
        .callback.AddListener([self, entry, kind](engine::PointerEventData& data) {
            if (QelBindDragEx* binding = self.Get())
                binding->OnEntryEvent(entry, kind, data);
        });
}

void QelBindDragEx::OnEntryEvent(std::size_t entry, int kind, engine::PointerEventData& data)
{
    // The index dates from the attaching; a script may have shortened the list since.
    if (entry >= ConfigArrary.size())
        return;
    if (kind == EndDragKind) {
        EndDrag(entry);
        return;
    }
    engine::Ref<QelBindDragEx> self(this);
    Call(entry, std::string(kind == BeginDragKind ? "BeginDrag" : "Drag"));
    // The function may have destroyed the binding or the piece.
    if (kind != DragKind || !self || entry >= ConfigArrary.size())
        return;
    const DragConfig& config = ConfigArrary[entry];
    // MoveOffset is added at each drag event, not once per drag: a delta of 10 at scale factor 2
    // with an offset of 1 moves the piece by 6 every time.
    if (engine::RectTransform* piece = config.Source.Get())
        piece->anchoredPosition += data.delta / CanvasScalerAdjust::get_ScaleFactor() + config.MoveOffset;
}

void QelBindDragEx::EndDrag(std::size_t entry)
{
    DragConfig& config = ConfigArrary[entry];
    engine::RectTransform* piece = config.Source.Get();
    if (!piece)
        return;
    // Both rectangles are needed here: a missing TargetDrag makes the overlap test throw, which
    // ends the drop before any slot changes.
    if (IsRectTransformOverlap(piece, config.TargetDrag.Get())) {
        if (config.SourceIsDrag) {
            // The piece already owns this slot, so no flag changes and only its position is
            // restored.
            PutInSlot(entry, config.CurrentIndex);
            return;
        }
        const int slot = TakeFreeSlot();
        PutInSlot(entry, slot);
        config.SourceIsDrag = true;
        config.CurrentIndex = slot;
    } else {
        if (config.SourceIsDrag) {
            config.SourceIsDrag = false;
            // CurrentIndex is configuration data that may be negative or beyond the list, so it is
            // checked before it is used as an index.
            if (config.CurrentIndex >= 0 && static_cast<std::size_t>(config.CurrentIndex) < CurrentDragState.size())
                CurrentDragState[static_cast<std::size_t>(config.CurrentIndex)] = false;
        }
        piece->anchoredPosition = config.InitPos;
    }
    // A piece placed in slot 1 with RightIndex 1, while slot 2 is still free, reports "true" and
    // "false". With no slots at all the second answer is "true", because all_of holds for an empty
    // list.
    const std::string right = TrueFalse(config.CurrentIndex == config.RightIndex);
    const std::string all = TrueFalse(std::ranges::all_of(CurrentDragState, [](bool taken) { return taken; }));
    engine::Log::Info(right + "/" + all);
    Call(entry, right, all);
}

// The lowest free slot, now taken; 0, taking nothing, when every slot is taken.
int QelBindDragEx::TakeFreeSlot()
{
    // From {true, false, true} this takes slot 1, which leaves every slot taken. The distance from
    // the beginning is the slot number.
    const auto free = std::ranges::find(CurrentDragState, false);
    if (free == CurrentDragState.end())
        return 0;
    *free = true;
    return static_cast<int>(free - CurrentDragState.begin());
}

void QelBindDragEx::PutInSlot(std::size_t entry, int slot) const
{
    const DragConfig& config = ConfigArrary[entry];
    const bool inRange = slot >= 0 && static_cast<std::size_t>(slot) < config.Targets.size();
    // An index out of range and an empty reference in Targets both become null, so one check
    // handles the two.
    engine::RectTransform* target = inRange ? config.Targets[static_cast<std::size_t>(slot)].Get() : nullptr;
    if (!target) {
        engine::Log::Error("{}: ConfigArrary[{}] has no slot {} in Targets; the piece stays where it was dropped",
                           get_gameObject().GetPath(), entry, slot);
        return;
    }
    // World positions are used because the piece and the slot may have different parents, which
    // makes their anchored positions incomparable.
    config.Source->set_position(target->get_position());
}

// A template defined in this source file, so it can be called only from here; a caller elsewhere
// would need the definition in the header.
void QelBindDragEx::Call(std::size_t entry, const auto&... args) const
{
    if (entry >= ConfigArraryPri.size())
        return;
    // A copy: the function may end the binding, and with it the reference.
    const lua::LuaFunction function = SameReference(ConfigArraryPri[entry].CallLuaFunc);
    if (function.IsValid())
        function.Call(args...);
}

bool QelBindDragEx::IsRectTransformOverlap(engine::RectTransform* rect1, engine::RectTransform* rect2) const
{
    QEL_HOTFIX(IsRectTransformOverlap, rect1, rect2);
    if (!rect1 || !rect2)
        throw std::invalid_argument(fmt::format("{}: IsRectTransformOverlap needs two rect transforms, {} is none",
                                                get_gameObject().GetPath(), rect1 ? "rect2" : "rect1"));
    const engine::Vector3 p1 = rect1->get_position(), p2 = rect2->get_position();
    const engine::Rect r1 = rect1->get_rect(), r2 = rect2->get_rect();
    const float w1 = r1.width, h1 = r1.height, w2 = r2.width, h2 = r2.height;
    // Each test asks whether one box lies wholly to one side of the other. Two boxes 100 wide at x
    // 0 and x 100 meet at 50, and since 50 >= 50 they do not overlap; at x 99 they do, if their
    // heights also cross.
    return !(p2.x - w2 / 2 >= p1.x + w1 / 2) && !(p2.x + w2 / 2 <= p1.x - w1 / 2) &&
           !(p2.y + h2 / 2 <= p1.y - h1 / 2) && !(p1.y + h1 / 2 <= p2.y - h2 / 2);
}

} // namespace qel
