// Spawns copies of a UI image that drift across the screen, run by a two-digit code from the
// bound field: the spawner runs exactly when the code is from 10 to 19, and every image already
// spawned moves exactly when the code's last digit is 1 (11 spawns and moves, 10 spawns moving
// images while the older ones halt, 1 stops spawning while the images move, 2 stops everything);
// 0 or no value changes nothing. While running it makes a copy of moveImageTemplate under
// moveImageParent every createMoveImageTime seconds of game time, starting at
// moveImageStartPosition and drifting toward moveImageEndPosition, where the copy is destroyed.
// Disabling the binding destroys every copy. A component; main thread.
#pragma once

#include <vector>

#include "binding/QelBindSingle.h"
#include "bindings/MoveDirect.h"
#include "bindings/UIMoveClass.h"

namespace qel {

class QelBindCreateAndMoveUI : public QelBindSingle {
    QEL_CLASS(QelBindCreateAndMoveUI, (QelBindSingle),
              (moveImageParent, moveImageTemplate, uiMoveClasses, _uiMoveClass, moveImageStartPosition,
               moveImageEndPosition, moveImageMoveSpeed, moveDirect, moveDirectValue, createMoveImageTime,
               createRunTimer, isStart, isMove, Start, UpdateView, Update, OnDisable, DestroyMoveImage),
              (), ())
    QEL_HOTFIX_CLASS(QelBindCreateAndMoveUI, void())

    QelBindCreateAndMoveUI();

    engine::Ref<engine::RectTransform> moveImageParent;
    engine::Ref<engine::RectTransform> moveImageTemplate;
    std::vector<engine::Ref<UIMoveClass>> uiMoveClasses;
    engine::Ref<UIMoveClass> _uiMoveClass;
    engine::Ref<engine::RectTransform> moveImageStartPosition;
    engine::Ref<engine::RectTransform> moveImageEndPosition;
    float moveImageMoveSpeed = 0;
    MoveDirect moveDirect = MoveDirect::Up;
    engine::Vector3 moveDirectValue{0, 0, 0};
    float createMoveImageTime = 0;
    float createRunTimer = 0;
    bool isStart = false;
    bool isMove = false; // kept for content that sets it; nothing reads it

    void Start() override;
    void UpdateView() override;
    void Update() override;
    void OnDisable() override;
    // Destroys an arrived image's object when it is one of this spawner's.
    void DestroyMoveImage(UIMoveClass* mover);

private:
    void Spawn();
};

} // namespace qel
