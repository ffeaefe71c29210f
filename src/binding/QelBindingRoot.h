// The component that ties a panel or a piece of scene content to a Lua table: it finds the global
// table by name (or, in content-object mode, makes a fresh instance of it), publishes itself there
// as `Content`, calls the table's onCreate, onShow and onHide, keeps its bindings in CallIndex
// order and runs the update passes that scripts ask for (Content:UpdateView(), UpdateFiled(name),
// UpdateList(names), UpdateItem(name, item)). It releases its references when destroyed or on
// "LuaEnvDispose". Base of QelItemRoot and QelSceneRoot. A component; main thread only.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "lua/HotfixSlot.h"
#include "lua/LuaEnv.h"

namespace qel {

class QelBinding;
class UIPanel;

class QelBindingRoot : public engine::Component {
    QEL_CLASS(QelBindingRoot, (engine::Component),
              (IsEnableBind, UpdateIsTimely, WaitForFiled, WaitTimeoutFram, LuaTableName, RegisterList, RegisterFram,
               ContentName, ContentIsObject, BindingList, StandardList, Awake, OnEnable, Update, OnDisable, OnDestroy,
               UnsetRootTable, Register, Unregister, SetRootTable, UpdateView, UpdateFiled, UpdateItem, UpdateList,
               UpdateFiledReal, OnShow, Close, ResetContent, GetLuaTable, get_LuaTable, GetObject, get_BindingCount),
              (), ())
    QEL_HOTFIX_CLASS(QelBindingRoot, void())

    QelBindingRoot();
    ~QelBindingRoot() override;

    // Scene settings.
    // Bind each time the component is enabled; when false, bind once when it is created.
    bool IsEnableBind = false;
    // Carried for scripts; the framework does not read it.
    bool UpdateIsTimely = false;
    // A targeted pass that finds no binding waits for new bindings and retries.
    bool WaitForFiled = false;
    // The longest such wait, in frames.
    int WaitTimeoutFram = 0;
    // The global table's name; when empty, the name the bind is given (the object's or the panel's).
    std::string LuaTableName;
    // Register the bindings of BindingList when binding, spread over frames with RegisterFram
    // when a routine host is given.
    bool RegisterList = false;
    bool RegisterFram = false;
    // The instance's name in content-object mode.
    std::string ContentName;
    bool ContentIsObject = false;
    // Bindings to register when binding, active or not; emptied once registered.
    std::vector<engine::Ref<QelBinding>> BindingList;
    // Carried for scripts; the framework does not read it.
    std::vector<std::string> StandardList;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Releases the hooks and the tables; nothing without a Lua environment.
    virtual void UnsetRootTable();
    // Adds a binding (once), gives it the table and keeps the list in CallIndex order.
    virtual void Register(QelBinding* qelBinding);
    virtual void Unregister(QelBinding* qelBinding);
    // Binds the root to its table (once until disabled); host, when given, runs the frame-spread
    // registration of BindingList.
    virtual void SetRootTable(std::string name, engine::Component* host);

    void UpdateView();
    void UpdateFiled(std::string filedName);
    void UpdateItem(std::string filedName, const lua::LuaTable& item);
    void UpdateList(const lua::LuaTable& tab);
    // Updates the active single-path bindings of filedName (none for tab) or offers tab to the
    // item lists; returns how many bindings it updated.
    int UpdateFiledReal(const std::string& filedName, const std::optional<lua::LuaTable>& tab);
    // Calls onShow (with the instance in content-object mode).
    void OnShow();
    // Runs every binding's disable handling, closes the panel and clears `Content`.
    void Close();
    void ResetContent();

    std::optional<lua::LuaTable> GetLuaTable() const;
    std::optional<lua::LuaTable> get_LuaTable() const
    {
        QEL_HOTFIX(get_LuaTable);
        return GetLuaTable();
    }
    engine::GameObject* GetObject() const;
    int get_BindingCount() const;

    bool IsBound() const { return m_LuaTable.IsValid(); }

    // The destroy handling, also run on "LuaEnvDispose".
    void DisposeHandling();
    // Unregister's body, for a binding's destructor: no script may be handed a half-destroyed one.
    void Forget(QelBinding* qelBinding);

protected:
    struct DerivedTag {};
    // For the derived roots: their own constructors carry the slots.
    explicit QelBindingRoot(DerivedTag) {}

    // Sets the table and hands it to every registered binding.
    void GiveTable(lua::LuaTable table);
    lua::LuaTable& BoundTable() { return m_LuaTable; }

private:
    void BindTable(const std::string& tableName);
    void BindInstance(const std::string& tableName);
    void TakeHooks();
    void RegisterBindingList(engine::Component* host);
    void CallHook(const lua::LuaFunction& hook) const;
    void FirstBind(bool showFirst);
    void SortIfNeeded();
    void Sort();
    void StartListening();
    void StopListening();
    engine::Routine RegisterOverFrames();
    // The targeted passes find a field's bindings through an index of the bindings' paths, built
    // when the list or a patch of GetPaths has changed since.
    void RefreshPathIndex();
    int UpdateIndexed(const std::string& filedName);
    engine::Routine WaitForCall(std::string filedName, int lastCount);

    lua::LuaTable m_LuaTable;
    lua::LuaTable m_BaseTable;
    // Plain pointers, so that a pass touches only the bindings: a binding leaves every root it is
    // registered with when it is destroyed.
    std::vector<QelBinding*> m_BindingList;
    lua::LuaFunction _onCreate;
    lua::LuaFunction _onShow;
    lua::LuaFunction _onHide;
    engine::Ref<UIPanel> _uiPanel;
    bool _isLuck = false;
    bool _isNeedSort = false;
    bool _isSetRoot = false;
    bool _isInit = false;
    bool _isInitShow = false;
    bool _isInitCreate = false;
    std::set<int> _callindexHash;
    bool _isSartWaitCall = false;
    bool _registerFram = false;
    std::string _defaultContenName;
    bool _isListening = false;
    std::unordered_map<std::string, std::vector<QelBinding*>> _pathIndex;
    std::unordered_map<std::string, std::vector<QelBinding*>> _firstPathIndex;
    bool _isPathIndexDirty = true;
    std::pair<const void*, const void*> _indexedPatches{};
};

} // namespace qel
