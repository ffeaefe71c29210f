/*
 * Turns the Lua array read by the base class into a row of item children. A view update empties
 * the list of shown entries, then lays the elements over the container's children by position and
 * records each one with its table, transform and index. An item update looks through that same
 * list for the child to refresh, so it can reach an element only after a view update has shown it.
 */
#include "binding/QelBindItemList.h"

#include <stdexcept>

#include <fmt/format.h>

#include "binding/LuaReferences.h"
#include "binding/QelItemRoot.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"

namespace qel {

QelBindItemList::QelBindItemList()
{
    QEL_HOTFIX_CTOR(void());
}

engine::Transform& QelBindItemList::Container() const
{
    if (!ContentRoot)
        throw std::logic_error(fmt::format("QelBindItemList {}: ContentRoot is not set", get_gameObject().GetPath()));
    return *ContentRoot;
}

void QelBindItemList::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    // A value that is not a table leaves both the children and the list of the last layout as they
    // were.
    const auto* array = std::get_if<lua::LuaTable>(&Value().Get());
    if (!array)
        return;
    _tmpItemList.clear();
    Layout(ArrayTables(*array));
}

void QelBindItemList::Layout(std::vector<lua::LuaTable> elements)
{
    engine::Transform& container = Container();
    const int n = static_cast<int>(elements.size());
    // The count is taken before copies join the container, so the last loop starts at the first
    // missing child. With 3 children and 5 elements, children 0 to 2 are reused and copies are
    // made for 3 and 4; with 1 element, children 1 and 2 are hidden.
    const int c = container.get_childCount();
    for (int i = 0; i < std::min(c, n); ++i)
        ShowElement(elements[i], container.GetChild(i), i);
    for (int i = n; i < c; ++i)
        container.GetChild(i).get_gameObject().SetActive(false);
    for (int i = c; i < n; ++i)
        ShowElement(elements[i], MakeCopy(), i);
}

engine::Transform& QelBindItemList::MakeCopy()
{
    if (!ItemTemplate)
        throw std::logic_error(
            fmt::format("QelBindItemList {}: more elements than children and no ItemTemplate", get_gameObject().GetPath()));
    return engine::Instantiate(*ItemTemplate).get_transform();
}

void QelBindItemList::ShowElement(const lua::LuaTable& tab, engine::Transform& item, int idx)
{
    engine::Transform& container = Container();
    if (item.get_parent() != &container)
        item.SetParent(&container);
    if (SetLocalScaleOne)
        item.localScale = engine::Vector3(1, 1, 1);
    engine::GameObject& object = item.get_gameObject();
    // The template can itself be one of the children; it keeps its name, since later names are
    // built from it.
    if (&object != ItemTemplate.Get())
        object.set_name(fmt::format("{}_{}", ItemTemplate ? ItemTemplate->get_name() : object.get_name(), idx));
    item.localPosition.z = 0;
    object.SetActive(true);
    if (auto* root = object.GetComponent<QelItemRoot>()) {
        root->SetLuaTable(tab);
        root->CollectBindings();
        root->UpdateView();
    } else {
        engine::Log::Error("QelBindItemList {}: the item {} has no QelItemRoot; its bindings stay unbound",
                           get_gameObject().GetPath(), object.GetPath());
    }
    _tmpItemList.push_back({SameReference(tab), engine::Ref<engine::Transform>(item), idx});
}

void QelBindItemList::UpdateItem(const lua::LuaTable& item)
{
    QEL_HOTFIX(UpdateItem, item);
    for (std::size_t i = 0; i < _tmpItemList.size(); ++i) {
        // Only the first entry with this table is refreshed, at the index it was shown with.
        if (!SameValue(_tmpItemList[i].item, item))
            continue;
        engine::Transform* child = _tmpItemList[i].transform.Get();
        if (!child)
            return;
        const int index = _tmpItemList[i].index;
        // Showing appends the element again: the entry is replaced by that one.
        lua::LuaTable tab = SameReference(item);
        ShowElement(tab, *child, index);
        _tmpItemList[i] = std::move(_tmpItemList.back());
        _tmpItemList.pop_back();
        return;
    }
}

void QelBindItemList::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, OnDisable);
    QelBinding::OnDisable();
    if (!ContentRoot)
        return;
    for (int i = 0; i < ContentRoot->get_childCount(); ++i)
        ContentRoot->GetChild(i).get_gameObject().SetActive(false);
}

} // namespace qel
