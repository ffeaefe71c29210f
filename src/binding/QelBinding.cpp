/*
 * Ties a binding to its root over its lifetime. Awake settles the root, Start joins it and listens
 * for the end of the Lua environment, and the destroy handling undoes both. The roots it joined
 * are noted here as well as there, so that leaving reaches each of them and not just its own. The
 * passes read its paths through PassPaths, which here asks GetPaths only when a script has patched
 * it.
 */
#include "binding/QelBinding.h"

#include <algorithm>

#include "binding/LuaReferences.h"
#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "script/EventManager.h"

namespace qel {

// By now the derived parts are gone, so the roots are left through Forget, which does not go
// through the script slot that Unregister has.
QelBinding::~QelBinding()
{
    StopListening();
    LeaveRoots(&QelBindingRoot::Forget);
}

void QelBinding::NoteRegistered(QelBindingRoot& root)
{
    _aside->registeredIn.emplace_back(root);
}

void QelBinding::NoteUnregistered(QelBindingRoot& root)
{
    const auto found = std::ranges::find(_aside->registeredIn, engine::Ref<QelBindingRoot>(root));
    if (found != _aside->registeredIn.end())
        _aside->registeredIn.erase(found);
}

// Its own root first, as the destroy step says, then any other root that registered it.
void QelBinding::LeaveRoots(void (QelBindingRoot::*leave)(QelBinding*))
{
    if (QelBindingRoot* root = _root.Get())
        (root->*leave)(this);
    while (!_aside->registeredIn.empty()) {
        engine::Ref<QelBindingRoot> root = std::move(_aside->registeredIn.back());
        // Taken off before the call: leaving makes the root edit this list too, and the loop must
        // end even if a patched Unregister edits nothing.
        _aside->registeredIn.pop_back();
        if (QelBindingRoot* alive = root.Get())
            (alive->*leave)(this);
    }
}

QelBindingRoot* QelBinding::BoundRoot() const
{
    return _root.Get();
}

std::optional<lua::LuaTable> QelBinding::get_LuaTable() const
{
    QEL_HOTFIX(get_LuaTable);
    return OptionalReference(m_LuaTable);
}

void QelBinding::set_LuaTable(const std::optional<lua::LuaTable>& table)
{
    QEL_HOTFIX(set_LuaTable, table);
    if (table)
        m_LuaTable = SameReference(*table);
    else
        m_LuaTable.Release();
}

void QelBinding::SetTable(const lua::LuaTable& table)
{
    m_LuaTable = SameReference(table);
}

int QelBinding::CompareTo(engine::Object* obj) const
{
    QEL_HOTFIX(CompareTo, obj);
    const auto* other = dynamic_cast<const QelBinding*>(obj);
    // Comparing rather than subtracting keeps extreme indices from overflowing; 50 against 100
    // gives -1, so it comes first.
    if (!other || other->CallIndex == CallIndex)
        return 0;
    return CallIndex < other->CallIndex ? -1 : 1;
}

void QelBinding::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    // A root set beforehand skips the search, and with it the setting of _isItem, so OnDisable
    // leaves such a binding its table.
    if (Root) {
        _root = Root;
        return;
    }
    _root = GetParentRoot();
    Root = _root;
}

void QelBinding::Start()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Start);
    if (QelBindingRoot* root = _root.Get())
        root->Register(this);
    if (!_isListening) {
        EventManager::RegisterEvent("LuaEnvDispose", Handler(*this, &QelBinding::DisposeHandling));
        _isListening = true;
    }
}

void QelBinding::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDisable);
    // An item's table belongs to one element; dropping it here keeps a hidden item from holding on
    // to that element.
    if (_isItem)
        ClearTable();
}

void QelBinding::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    DisposeHandling();
}

void QelBinding::DisposeHandling()
{
    StopListening();
    LeaveRoots(&QelBindingRoot::Unregister);
}

void QelBinding::StopListening()
{
    if (!_isListening)
        return;
    EventManager::UnRegisterEvent("LuaEnvDispose", Handler(*this, &QelBinding::DisposeHandling));
    _isListening = false;
}

QelBindingRoot* QelBinding::GetParentRoot()
{
    QEL_HOTFIX(GetParentRoot);
    if (QelItemRoot* item = GetItemRoot(&get_transform())) {
        _isItem = true;
        return item;
    }
    return GetRoot(&get_transform());
}

QelBindingRoot* QelBinding::GetRoot(engine::Transform* transform)
{
    QEL_HOTFIX_STATIC(GetRoot, transform);
    return transform ? transform->get_gameObject().GetComponentInParent<QelBindingRoot>() : nullptr;
}

QelItemRoot* QelBinding::GetItemRoot(engine::Transform* transform)
{
    QEL_HOTFIX_STATIC(GetItemRoot, transform);
    return transform ? transform->get_gameObject().GetComponentInParent<QelItemRoot>() : nullptr;
}

std::optional<std::vector<std::string>> QelBinding::GetPaths()
{
    QEL_HOTFIX(GetPaths);
    return std::nullopt;
}

int QelBinding::GetCallIndex() const
{
    QEL_HOTFIX(GetCallIndex);
    return CallIndex;
}

void QelBinding::UpdateView()
{
    QEL_HOTFIX(UpdateView);
}

std::span<const std::string> QelBinding::PassPaths()
{
    if (hotfix::slotOf<&QelBinding::GetPaths>.patch)
        return PatchedPaths();
    return {};
}

std::span<const std::string> QelBinding::PatchedPaths()
{
    // The span points into _aside, so it holds until the next call on this binding.
    _aside->patchedPaths = GetPaths().value_or(std::vector<std::string>());
    return _aside->patchedPaths;
}

} // namespace qel
