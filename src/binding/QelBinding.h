// The base of every binding component: it finds its root when created (an item root anywhere
// above wins over a nearer plain root), registers with it when first active, leaves it when
// destroyed, is ordered within the root by CallIndex (lower first) and refreshes itself from the
// root's table in UpdateView, which the root's passes call. It holds its own reference on the
// bound table and lets it go when destroyed or on "LuaEnvDispose". A component; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lua/HotfixSlot.h"
#include "lua/LuaEnv.h"

namespace qel {

class QelBindingRoot;
class QelItemRoot;

class QelBinding : public engine::Component {
    QEL_CLASS(QelBinding, (engine::Component),
              (Root, CallIndex, NotActiveCall, get_LuaTable, set_LuaTable, CompareTo, Awake, Start, OnDisable, OnDestroy,
               GetParentRoot, GetRoot, GetItemRoot, GetPaths, GetCallIndex, UpdateView),
              (), ())
    // An abstract base: no constructor slot, a script would be handed a half-built binding.
    QEL_HOTFIX_CLASS(QelBinding)

    ~QelBinding() override;

    // The root chosen in the editor; when none, the root found above the binding.
    engine::Ref<QelBindingRoot> Root;
    // Update order within the root: lower values first.
    int CallIndex = 100;
    // Update this binding even while its object is not active.
    bool NotActiveCall = false;

    // The table the binding reads; none when unbound.
    std::optional<lua::LuaTable> get_LuaTable() const;
    void set_LuaTable(const std::optional<lua::LuaTable>& table);
    // The same without a second reference, for the binding components.
    const lua::LuaTable& Table() const { return m_LuaTable; }
    void SetTable(const lua::LuaTable& table);
    void ClearTable() { m_LuaTable.Release(); }

    // 0 when obj is not a binding or has the same CallIndex, -1 when this one's is lower, else 1.
    virtual int CompareTo(engine::Object* obj) const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The first item root on this object or above; when there is none, the nearest plain root.
    virtual QelBindingRoot* GetParentRoot();
    // The nearest root (of any kind) on transform or its ancestors, or none.
    static QelBindingRoot* GetRoot(engine::Transform* transform);
    static QelItemRoot* GetItemRoot(engine::Transform* transform);
    // The fields the targeted passes match; none in the base.
    virtual std::optional<std::vector<std::string>> GetPaths();
    int GetCallIndex() const;
    // Reads the bound values and shows them; nothing in the base.
    virtual void UpdateView();

    // Appends every T on obj and, depth first in child order, on all its descendants, active or not.
    template <class T>
    static void GetAllChildT(const engine::GameObject& obj, std::vector<T*>& list)
    {
        for (T* found : obj.GetComponents<T>())
            list.push_back(found);
        for (const auto& child : obj.Children())
            GetAllChildT(*child, list);
    }

    // What the root's targeted passes match, without a copy: GetPaths() when a script patched it.
    virtual std::span<const std::string> PassPaths();
    // The root actually used, and whether it is an item root found by the search.
    QelBindingRoot* BoundRoot() const;
    bool IsItem() const { return _isItem; }
    // Skipped by the passes: its object is inactive and NotActiveCall is not set. Only an inactive
    // binding can be destroyed while still registered (one that never woke), so only then is that
    // asked.
    bool SkippedWhenInactive() const
    {
        // A live component's object is active: the common case needs no look at the object.
        if (get_isActiveAndEnabled() || get_gameObject().get_activeInHierarchy())
            return false;
        return !NotActiveCall || !IsAlive();
    }
    // Kept by the roots, so that the binding leaves every root it is in when it goes.
    void NoteRegistered(QelBindingRoot& root);
    void NoteUnregistered(QelBindingRoot& root);

    // The destroy handling, also run on "LuaEnvDispose": stop listening, leave the root; bindings
    // that hold Lua functions let them go here too.
    virtual void DisposeHandling();

protected:
    QelBinding() = default;

    // Asks GetPaths() (a script patch answers it) and keeps the answer for the pass that asked.
    std::span<const std::string> PatchedPaths();

private:
    void StopListening();
    void LeaveRoots(void (QelBindingRoot::*leave)(QelBinding*));

    // What the passes read sits together; the rarely used rest is kept aside.
    struct Aside {
        std::vector<std::string> patchedPaths;
        std::vector<engine::Ref<QelBindingRoot>> registeredIn;
    };

    lua::LuaTable m_LuaTable;
    engine::Ref<QelBindingRoot> _root;
    bool _isItem = false;
    bool _isListening = false;
    std::unique_ptr<Aside> _aside = std::make_unique<Aside>();
};

} // namespace qel
