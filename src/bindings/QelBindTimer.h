// Calls a function of a global Lua table periodically, on its own (no root): every frame in which
// at least Time seconds of game time have passed since the last call (or since it started), the
// function TimerFunction of the table TableName is called with the time that really passed, in
// seconds (so never less than Time). With Time 0 it is called every frame. While the table or the
// function is missing it looks again every frame. A component; main thread only.
#pragma once

#include <string>

#include "binding/QelBindingTable.h"

namespace qel {

class QelBindTimer : public QelBindingTable {
    QEL_CLASS(QelBindTimer, (QelBindingTable), (TimerFunction, Time, Start, Update, OnDestroy), (), ())
    QEL_HOTFIX_CLASS(QelBindTimer, void())

    QelBindTimer();

    // Key of the function in the table.
    std::string TimerFunction;
    // The period in seconds.
    float Time = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Initialise();
    void ReleaseFunction();

    double _lastTime = 0;
    lua::LuaFunction _luaFunction;
    bool _isEffective = false;
    bool _isListening = false;
};

} // namespace qel
