// Calls a function of a global Lua table every frame, on its own (no root), with the frame's game
// time in seconds. The function TimerFunction of the table TableName is looked up once, when the
// component starts: when the table or the function is missing then, it stays inactive for good.
// A component; main thread only.
#pragma once

#include <string>

#include "binding/QelBindingTable.h"

namespace qel {

class QelBindUpdate : public QelBindingTable {
    QEL_CLASS(QelBindUpdate, (QelBindingTable), (TimerFunction, Start, Update, OnDestroy), (), ())
    QEL_HOTFIX_CLASS(QelBindUpdate, void())

    QelBindUpdate();

    // Key of the function in the table.
    std::string TimerFunction;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReleaseFunction();

    lua::LuaFunction _luaFunction;
    bool _isEffective = false;
    bool _isListening = false;
};

} // namespace qel
