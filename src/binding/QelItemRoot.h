// The root of one element of a bound list: it is not bound by name but handed the element's table
// by the list that owns it (SetLuaTable), and gives that table to its bindings. Bindings below an
// item root bind to it even when a plain root lies nearer. It does nothing when created or
// enabled; the list that owns it collects its bindings (CollectBindings). Its passes and its
// disable, destroy and per-frame hooks are the plain root's. A component; main thread only.
#pragma once

#include <optional>

#include "binding/QelBindingRoot.h"

namespace qel {

class QelItemRoot : public QelBindingRoot {
    QEL_CLASS(QelItemRoot, (QelBindingRoot),
              (Awake, OnEnable, UnsetRootTable, SetRootTable, SetLuaTable, get_LuaTable, set_LuaTable), (), ())
    QEL_HOTFIX_CLASS(QelItemRoot, void())

    QelItemRoot();

    void Awake() override;
    void OnEnable() override;
    // Releases only the table.
    void UnsetRootTable() override;
    // An item root is not bound by name.
    void SetRootTable(std::string name, engine::Component* host) override;

    // Sets the table and the table of every registered binding.
    void SetLuaTable(const lua::LuaTable& tab);
    std::optional<lua::LuaTable> get_LuaTable() const;
    // A root with no binding yet registers every binding on its object and below (depth first,
    // in child order, active or not); one that has bindings is left as it is.
    void CollectBindings();
    void set_LuaTable(const std::optional<lua::LuaTable>& tab);
};

} // namespace qel
