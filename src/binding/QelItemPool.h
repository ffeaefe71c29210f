// A binding that keeps a queue of inactive copies of a template, hands them out (GetItem) and
// takes them back (Discard), so that lists reuse their cells instead of destroying them. Raising
// the target (mPrepareNumber) first hands queued copies to OnCreateGO, then makes the missing ones
// one per frame after interval_fram frames, and calls OnCreateEnd when the target is reached. It
// owns the queued copies; a copy handed out belongs to the caller until discarded. A component;
// main thread only.
#pragma once

#include <deque>
#include <functional>

#include "binding/QelBindSingle.h"
#include "engine/GameObject.h"

namespace qel {

class QelItemPool : public QelBindSingle {
    QEL_CLASS(QelItemPool, (QelBindSingle),
              (ItemTemplate, mPeriodAddNum, interval_fram, OnCreateGO, OnCreateEnd, Update, GetItem, Discard, DestroyAll,
               get_count),
              (), ())
    QEL_HOTFIX_CLASS(QelItemPool, void())

    QelItemPool();

    engine::Ref<engine::GameObject> ItemTemplate;
    // How many more copies to prepare each time the pool runs dry.
    int mPeriodAddNum = 2;
    // Frames to wait after the target changes before making copies.
    int interval_fram = 1;
    // When set, receives each prepared copy (it then counts as handed out) instead of the queue.
    std::function<void(engine::GameObject*)> OnCreateGO;
    // Called when the target is reached.
    std::function<void()> OnCreateEnd;

    void Update() override;
    // A queued copy (detached from its parent), or a new one when the queue is empty.
    engine::GameObject* GetItem();
    // Deactivates obj and puts it at the end of the queue; a null obj is refused with an exception.
    void Discard(engine::GameObject* obj);
    // Destroys the queued copies and forgets the handed-out ones.
    void DestroyAll();
    // Copies in the queue.
    int get_count() const;

    // GetItem for a caller that puts the copy under parent at once: a queued copy moves there
    // directly instead of by way of the scene's root, keeping its world placement or (for a
    // caller that sets the local one next) its local one. A script's patch of GetItem still
    // answers.
    engine::GameObject* GetItemUnder(engine::Transform& parent, bool worldPositionStays);

    // Copies handed out and not given back.
    int External() const { return m_iExternal; }

protected:
    int get_mPrepareNumber() const { return _prepareNumber; }
    // Hands queued copies to OnCreateGO up to v, calls OnCreateEnd when that was enough, and sets
    // the target that the per-frame step makes copies towards.
    void set_mPrepareNumber(int v);

private:
    engine::GameObject* TakeQueued(engine::Transform* parent, bool worldPositionStays);
    engine::GameObject& MakeCopy();
    void Reset(engine::GameObject& obj);
    bool BelowTarget() const;

    int _prepareNumber = 0;
    int _intervalTimer = 0;
    std::deque<engine::Ref<engine::GameObject>> _pool;
    int m_iExternal = 0;
};

} // namespace qel
