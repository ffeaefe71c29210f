/*
 * Runs the pointer through a fixed sequence each frame: read the input, refresh the ray casters,
 * cast again if something changed, then deliver hover, press, drag, release and scroll. The steps
 * share pointer_, which is also the object handed to handlers, so what one step or handler writes
 * there is seen by the next. A press picks the press and drag targets, later frames act on them,
 * and the release clears them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"

namespace qel::engine {
namespace {

std::vector<EventSystem*>& EnabledList()
{
    static std::vector<EventSystem*> systems;
    return systems;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go)
{
    return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

} // namespace

// The list keeps the order of enabling, so when the front system is disabled the next one becomes
// current.
EventSystem* EventSystem::get_current()
{
    return EnabledList().empty() ? nullptr : EnabledList().front();
}

void EventSystem::OnEnable()
{
    EnabledList().push_back(this);
    runtime_ = &Runtime::Current();
    Ref<EventSystem> self(this);
    // Each enabled system registers its own call, but only the current one processes, so events
    // are not delivered twice.
    frameSystem_ = runtime_->AddFrameSystem(FrameOrder, [self] {
        if (EventSystem* system = self.Get(); system && system == get_current())
            system->Process();
    });
}

void EventSystem::OnDisable()
{
    std::erase(EnabledList(), this);
    if (runtime_)
        runtime_->RemoveFrameSystem(frameSystem_);
    runtime_ = nullptr;
    // The press, drag and hover are forgotten without sending up, end drag or exit events.
    // Clearing cast_ forces a new cast in the first frame processed after enabling again.
    ResetPointer();
    cast_ = false;
    pointer_.hovered.clear();
    pointer_.pointerEnter = nullptr;
    pointerOverUi_ = false;
}

// Leaves the casters refreshed for this point, so a CastAll made afterwards answers for it until
// their next Refresh.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const
{
    for (GraphicRaycaster* caster : GraphicRaycaster::Enabled())
        caster->Refresh(screen);
    return CastAll();
}

std::vector<RaycastResult> EventSystem::CastAll() const
{
    std::vector<RaycastResult> results;
    for (GraphicRaycaster* caster : GraphicRaycaster::Enabled())
        caster->Cast(results);
    // The sort is stable: results equal in all three keys keep the order in which the casters
    // added them.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.cameraDepth != b.cameraDepth)
            return a.cameraDepth > b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return results;
}

EventSystem::PointerInput EventSystem::ReadPointer()
{
    if (Input::get_touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        return {touch.fingerId, touch.position, touch.phase == TouchPhase::Began, ends};
    }
    return {PointerEventData::MousePointerId, Vector2(Input::get_mousePosition()), Input::GetMouseButtonDown(0),
            Input::GetMouseButtonUp(0)};
}

void EventSystem::Process()
{
    const PointerInput input = ReadPointer();
    const Vector2 position = input.position;
    // Must be worked out before pointer_ and touchCount_ are overwritten below, because it
    // compares this frame's input with the last frame's. The delta likewise needs the old
    // position.
    const bool pointerChanged = !cast_ || position != pointer_.position || input.down || input.up ||
                                Input::get_touchCount() != touchCount_;
    touchCount_ = Input::get_touchCount();
    pointer_.pointerId = input.id;
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.scrollDelta = Input::get_mouseScrollDelta();
    pointer_.button = PointerEventData::InputButton::Left;

    // Casters are refreshed even when the pointer is still. A different number from any of them,
    // or a caster added, removed or moved in the list, makes seen differ from castFor_ and forces
    // a cast.
    std::vector<std::pair<const GraphicRaycaster*, std::uint64_t>> seen;
    for (GraphicRaycaster* caster : GraphicRaycaster::Enabled())
        seen.emplace_back(caster, caster->Refresh(position));
    if (pointerChanged || seen != castFor_) {
        const auto results = CastAll();
        pointer_.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
        pointerOverUi_ = !results.empty();
        castFor_ = std::move(seen);
        cast_ = true;
    }
    // Ref: a handler may destroy the object it is told about.
    Ref<GameObject> hit = pointer_.pointerCurrentRaycast.gameObject;

    // Hover goes first so that an object is entered before it is pressed. With the press ahead of
    // the release, a button that goes down and up within one frame still gets both.
    ProcessHover(hit.Get());
    if (input.down)
        ProcessPress(hit.Get());
    ProcessDrag();
    if (input.up)
        ProcessRelease(hit.Get());
    if (pointer_.scrollDelta != Vector2(0))
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.Get(), pointer_, &IScrollHandler::OnScroll);
}

// Compares the hit object's chain of ancestors with the previous one. Moving between two children
// of one parent exits the first and enters the second, while the parent hears nothing. A null hit
// gives an empty chain, so everything hovered is exited.
void EventSystem::ProcessHover(GameObject* hit)
{
    std::vector<Ref<GameObject>> now;
    for (GameObject* go = hit; go; go = go->Parent())
        now.emplace_back(go);
    const auto before = pointer_.hovered;
    pointer_.hovered = now;
    pointer_.pointerEnter = hit;
    for (const auto& old : before)
        if (GameObject* go = old.Get(); go && !Contains(now, go))
            ExecuteEvents::Execute<IPointerExitHandler>(go, pointer_, &IPointerExitHandler::OnPointerExit);
    for (const auto& entered : now)
        if (GameObject* go = entered.Get(); go && !Contains(before, go))
            ExecuteEvents::Execute<IPointerEnterHandler>(go, pointer_, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::ProcessPress(GameObject* hit)
{
    pointer_.pressPosition = pointer_.position;
    pointer_.eligibleForClick = true;
    pointer_.dragging = false;
    // Set before the potential drag event goes out, so a handler of that event can clear it and
    // have the drag begin without the threshold.
    pointer_.useDragThreshold = true;
    pointer_.clickCount = 1;
    // An object that handles the down event becomes the press target even if it cannot be clicked.
    // The nearest click handler is used only when nothing handles down.
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, pointer_, &IPointerDownHandler::OnPointerDown);
    if (!press)
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    pointer_.pointerPress = press;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    pointer_.pointerDrag = drag;
    lastDragPosition_ = pointer_.position;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, pointer_,
                                                                &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessDrag()
{
    GameObject* drag = pointer_.pointerDrag.Get();
    if (!drag)
        return;
    if (!pointer_.dragging) {
        // With a threshold of 10, a pointer 6 pixels from its press sends nothing. At 14 the drag
        // begins, and as lastDragPosition_ is still the press position, the first drag event
        // carries all 14.
        const float moved = glm::length(pointer_.position - pointer_.pressPosition);
        if (pointer_.useDragThreshold && moved < static_cast<float>(pixelDragThreshold))
            return;
        pointer_.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, pointer_, &IBeginDragHandler::OnBeginDrag);
    }
    if (pointer_.position == lastDragPosition_)
        return;
    // When the drag belongs to another object than the press, such as a draggable parent of a
    // button, the pressed object gets its up event now and loses the click. If both are the same
    // object, a release over it can still click.
    if (GameObject* press = pointer_.pointerPress.Get(); press && press != pointer_.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, pointer_, &IPointerUpHandler::OnPointerUp);
        pointer_.eligibleForClick = false;
        pointer_.pointerPress = nullptr;
    }
    // The drag delta replaces the frame's delta only for this call; the scroll event later in the
    // frame sees the frame's own.
    const Vector2 frameDelta = pointer_.delta;
    pointer_.delta = pointer_.position - lastDragPosition_;
    lastDragPosition_ = pointer_.position;
    ExecuteEvents::Execute<IDragHandler>(pointer_.pointerDrag.Get(), pointer_, &IDragHandler::OnDrag);
    pointer_.delta = frameDelta;
}

void EventSystem::ProcessRelease(GameObject* hit)
{
    Ref<GameObject> hitRef(hit);
    GameObject* press = pointer_.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, pointer_, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hitRef.Get());
    // A click needs the release to resolve to the same object as the press, so letting go
    // elsewhere gives only the up event.
    if (press && press == clickHandler && pointer_.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, pointer_, &IPointerClickHandler::OnPointerClick);
    // Drop comes before end drag, and both before the reset, so their handlers can still read the
    // dragged object from the event data.
    if (pointer_.dragging && hitRef.Get())
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hitRef.Get(), pointer_, &IDropHandler::OnDrop);
    if (pointer_.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(pointer_.pointerDrag.Get(), pointer_, &IEndDragHandler::OnEndDrag);
    ResetPointer();
}

void EventSystem::ResetPointer()
{
    pointer_.pointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
}

} // namespace qel::engine
