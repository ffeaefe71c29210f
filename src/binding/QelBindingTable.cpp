/*
 * Looks up a global Lua table by name and keeps a reference on it for the derived bindings. Start
 * makes the first attempt, and Update repeats it each frame for as long as there is no Lua
 * environment. The reference is released by OnDestroy or by the "LuaEnvDispose" event, whichever
 * comes first.
 */
#include "binding/QelBindingTable.h"

#include "binding/BindValue.h"
#include "binding/LuaReferences.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"

namespace qel {

QelBindingTable::~QelBindingTable()
{
    // Does nothing when DisposeHandling has already run; otherwise it keeps the event manager from
    // calling a destroyed component.
    StopListening();
}

void QelBindingTable::Start()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Start);
    TakeTable();
}

void QelBindingTable::Update()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Update);
    if (!_isInit)
        TakeTable();
}

void QelBindingTable::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    DisposeHandling();
}

void QelBindingTable::TakeTable()
{
    lua::LuaEnv* env = LuaLoader::get_LuaEnv();
    if (!env)
        return;
    const BindValue entry = env->Globals().Get<BindValue>(TableName);
    if (const auto* table = std::get_if<lua::LuaTable>(&entry.Get()))
        m_LuaTable = SameReference(*table);
    else
        engine::Log::Error("QelBindingTable {}: the global {} is {}, not a table", get_gameObject().GetPath(), TableName,
                           entry.Describe());
    if (!_isListening)
        EventManager::RegisterEvent("LuaEnvDispose", Handler(*this, &QelBindingTable::DisposeHandling));
    _isListening = true;
    // Set even when the global was not a table, so Update does not look again and the error is not
    // logged every frame.
    _isInit = true;
}

void QelBindingTable::DisposeHandling()
{
    if (!_isInit)
        return;
    StopListening();
    m_LuaTable.Release();
}

void QelBindingTable::StopListening()
{
    if (!_isListening)
        return;
    EventManager::UnRegisterEvent("LuaEnvDispose", Handler(*this, &QelBindingTable::DisposeHandling));
    _isListening = false;
}

std::optional<lua::LuaTable> QelBindingTable::get_LuaTable() const
{
    QEL_HOTFIX(get_LuaTable);
    return OptionalReference(m_LuaTable);
}

} // namespace qel
