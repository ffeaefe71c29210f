/*
 * Recycles copies of a template through a first-in, first-out queue and tops it up over several
 * frames. Queued and handed-out copies both count towards the target, so taking a queued copy or
 * discarding one leaves the sum unchanged. When GetItem finds the queue empty it makes a copy at
 * once and raises the target, and Update then makes the rest.
 */
#include "binding/QelItemPool.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Instantiate.h"
#include "engine/Log.h"

namespace qel {

QelItemPool::QelItemPool()
{
    QEL_HOTFIX_CTOR(void());
}

bool QelItemPool::BelowTarget() const
{
    return static_cast<int>(_pool.size()) + m_iExternal < _prepareNumber;
}

void QelItemPool::Update()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Update);
    if (!BelowTarget() || !ItemTemplate)
        return;
    ++_intervalTimer;
    // The timer is not reset after a copy: with interval_fram 3 the first copy comes on the third
    // frame, then one on each frame until the target is reached.
    if (_intervalTimer >= interval_fram) {
        engine::GameObject& copy = MakeCopy();
        if (OnCreateGO) {
            const auto handler = OnCreateGO; // the handler may replace itself
            // Counted before the call, so a handler that discards the copy at once leaves the
            // count right.
            ++m_iExternal;
            handler(&copy);
        } else {
            copy.get_transform().SetParent(&get_transform());
            _pool.emplace_back(copy);
        }
    }
    if (OnCreateEnd && !BelowTarget()) {
        const auto end = OnCreateEnd;
        end();
    }
}

void QelItemPool::set_mPrepareNumber(int v)
{
    // With v = 3, two live copies queued and none handed out, the handler gets both, i stops at 2
    // and Update makes the third.
    int i = 0;
    for (; i < v && !_pool.empty() && OnCreateGO; ++i) {
        const auto handler = OnCreateGO;
        handler(GetItem());
    }
    if (i >= v) {
        if (OnCreateEnd) {
            const auto end = OnCreateEnd;
            end();
        } else {
            engine::Log::Error("OnCreateEnd == null");
        }
    }
    _prepareNumber = v;
    _intervalTimer = 0;
}

engine::GameObject* QelItemPool::GetItem()
{
    QEL_HOTFIX(GetItem);
    ++m_iExternal;
    if (engine::GameObject* queued = TakeQueued(nullptr, true))
        return queued;
    if (!ItemTemplate)
        throw std::logic_error(fmt::format("QelItemPool {}: GetItem needs an ItemTemplate", get_gameObject().GetPath()));
    engine::GameObject& copy = MakeCopy();
    copy.get_transform().SetParent(&get_transform());
    Reset(copy);
    _intervalTimer = 0;
    set_mPrepareNumber(_prepareNumber + mPeriodAddNum);
    return &copy;
}

engine::GameObject* QelItemPool::GetItemUnder(engine::Transform& parent, bool worldPositionStays)
{
    // A patched GetItem must see the request, so the direct path is taken only without a patch.
    if (hotfix::slotOf<&QelItemPool::GetItem>.patch || _pool.empty())
        return GetItem();
    ++m_iExternal;
    if (engine::GameObject* queued = TakeQueued(&parent, worldPositionStays))
        return queued;
    // GetItem counts the copy itself, so the increment above is taken back.
    --m_iExternal; // only destroyed copies were queued
    return GetItem();
}

engine::GameObject* QelItemPool::TakeQueued(engine::Transform* parent, bool worldPositionStays)
{
    while (!_pool.empty()) {
        engine::GameObject* queued = _pool.front().Get();
        _pool.pop_front();
        if (!queued) // destroyed by someone else while queued
            continue;
        queued->get_transform().SetParent(parent, worldPositionStays);
        return queued;
    }
    return nullptr;
}

void QelItemPool::Discard(engine::GameObject* obj)
{
    QEL_HOTFIX(Discard, obj);
    if (!obj)
        throw std::invalid_argument(fmt::format("QelItemPool {}: Discard needs an object", get_gameObject().GetPath()));
    --m_iExternal;
    obj->SetActive(false);
    if (get_gameObject().get_activeInHierarchy())
        obj->get_transform().SetParent(&get_transform());
    // Comes after SetParent, which can change the local rotation and scale. The position is left
    // as it is.
    Reset(*obj);
    _pool.emplace_back(*obj);
}

void QelItemPool::DestroyAll()
{
    QEL_HOTFIX(DestroyAll);
    for (const auto& queued : _pool)
        if (engine::GameObject* copy = queued.Get())
            engine::Object::Destroy(copy);
    // The target is kept, so Update fills the queue again if it is above zero.
    _pool.clear();
    m_iExternal = 0;
}

int QelItemPool::get_count() const
{
    QEL_HOTFIX(get_count);
    return static_cast<int>(_pool.size());
}

engine::GameObject& QelItemPool::MakeCopy()
{
    engine::GameObject& copy = engine::Instantiate(*ItemTemplate);
    copy.SetActive(false);
    return copy;
}

void QelItemPool::Reset(engine::GameObject& obj)
{
    engine::Transform& t = obj.get_transform();
    t.localRotation = engine::Quaternion(1, 0, 0, 0);
    t.localScale = engine::Vector3(1, 1, 1);
}

} // namespace qel
