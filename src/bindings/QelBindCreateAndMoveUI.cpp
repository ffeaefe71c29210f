/*
 * Splits the bound code into a spawning switch and a movement switch, and counts time in Update to
 * decide when to spawn. Spawn gives each copy a mover with a callback that leads to
 * DestroyMoveImage. uiMoveClasses ties the methods together: Spawn adds to it, UpdateView switches
 * its movers, DestroyMoveImage removes one and OnDisable empties it. Start has to run before the
 * first spawn, because it derives the direction handed to the movers.
 */
#include "bindings/QelBindCreateAndMoveUI.h"

#include <algorithm>

#include "binding/BindConvert.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Time.h"

namespace qel {

QelBindCreateAndMoveUI::QelBindCreateAndMoveUI()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindCreateAndMoveUI::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Start);
    QelBindSingle::Start();
    // Derived once: a later change of moveDirect does not reach moveDirectValue until Start runs
    // again.
    switch (moveDirect) {
    case MoveDirect::Up:
        moveDirectValue = {0, 1, 0};
        break;
    case MoveDirect::Down:
        moveDirectValue = {0, -1, 0};
        break;
    case MoveDirect::Left:
        moveDirectValue = {-1, 0, 0};
        break;
    case MoveDirect::Right:
        moveDirectValue = {1, 0, 0};
        break;
    }
}

void QelBindCreateAndMoveUI::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    const int code = ToInt(Value()).value_or(0);
    if (code == 0)
        return;
    // Code 12 spawns while the older images halt, since 12 % 10 is 2; code 21 spawns nothing but
    // lets the older images move.
    isStart = code >= 10 && code <= 19;
    // A nonzero refresh restarts the wait even when the code is unchanged, so the next copy comes
    // a full interval later.
    createRunTimer = 0;
    for (const auto& mover : uiMoveClasses)
        if (mover)
            mover->SetIsStart(code % 10 == 1);
}

void QelBindCreateAndMoveUI::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Update);
    if (!isStart)
        return;
    createRunTimer += static_cast<float>(engine::Time::get_deltaTime());
    if (createRunTimer >= createMoveImageTime) {
        // The overshoot is dropped: with an interval of 0.5 and the timer at 0.52, the next wait
        // starts from 0, not 0.02.
        createRunTimer = 0;
        Spawn();
    }
}

void QelBindCreateAndMoveUI::Spawn()
{
    engine::GameObject& copy = engine::Instantiate(moveImageTemplate->get_gameObject(), moveImageParent.Get());
    auto& mover = copy.AddComponent<UIMoveClass>();
    // The callback holds a Ref, because an image may arrive after the spawner has been destroyed.
    mover.Init(moveImageStartPosition.Get(), moveImageEndPosition.Get(), moveDirectValue, moveImageMoveSpeed, isStart,
               [self = engine::Ref<QelBindCreateAndMoveUI>(this)](UIMoveClass* arrived) {
                   if (self)
                       self->DestroyMoveImage(arrived);
               });
    _uiMoveClass = mover;
    uiMoveClasses.emplace_back(mover);
}

void QelBindCreateAndMoveUI::DestroyMoveImage(UIMoveClass* mover)
{
    QEL_HOTFIX(DestroyMoveImage, mover);
    // An arrival reported after OnDisable emptied the list finds no match, so its object is not
    // destroyed a second time.
    const auto found = std::ranges::find_if(uiMoveClasses, [mover](const auto& m) { return m.Get() == mover; });
    if (found == uiMoveClasses.end())
        return;
    uiMoveClasses.erase(found);
    engine::Object::Destroy(&mover->get_gameObject());
}

void QelBindCreateAndMoveUI::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, OnDisable);
    QelBindSingle::OnDisable();
    for (const auto& mover : uiMoveClasses) {
        if (!mover)
            continue;
        mover->get_gameObject().SetActive(false);
        engine::Object::Destroy(&mover->get_gameObject());
    }
    uiMoveClasses.clear();
}

} // namespace qel
