// A component that only holds a reference on a global Lua table, named by TableName: taken when it
// first runs once a Lua environment exists, let go when it is destroyed or on "LuaEnvDispose".
// The base of the timer and update bindings. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "lua/HotfixSlot.h"
#include "lua/LuaEnv.h"

namespace qel {

class QelBindingTable : public engine::Component {
    QEL_CLASS(QelBindingTable, (engine::Component), (TableName, Start, Update, OnDestroy, get_LuaTable), (), ())
    // Made only as the base of a binding: no constructor slot, a script would get a half-built one.
    QEL_HOTFIX_CLASS(QelBindingTable)

    QelBindingTable() = default;
    ~QelBindingTable() override;

    // The global table's name.
    std::string TableName;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The held table; none before it is taken.
    std::optional<lua::LuaTable> get_LuaTable() const;
    const lua::LuaTable& Table() const { return m_LuaTable; }

    void DisposeHandling();

private:
    void TakeTable();
    void StopListening();

    lua::LuaTable m_LuaTable;
    bool _isInit = false;
    bool _isListening = false;
};

} // namespace qel
