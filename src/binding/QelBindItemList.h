// A binding that shows the Lua array at Path as children of ContentRoot, one child per element:
// existing children are reused in order, missing ones are copied from ItemTemplate (which carries
// a QelItemRoot at its top), surplus ones are deactivated, never destroyed. Each child's item root
// is handed its element's table and refreshed. The root's item pass (UpdateItem) refreshes the
// child showing that very table. A component; main thread only.
#pragma once

#include <vector>

#include "binding/ItemInfo.h"
#include "binding/ItemListBinding.h"
#include "binding/QelBindSingle.h"
#include "engine/GameObject.h"

namespace qel {

class QelBindItemList : public QelBindSingle, public ItemListBinding {
    QEL_CLASS(QelBindItemList, (QelBindSingle),
              (ContentRoot, ItemTemplate, SetLocalScaleOne, UpdateView, UpdateItem, OnDisable), (), ())
    QEL_HOTFIX_CLASS(QelBindItemList, void())

    QelBindItemList();

    engine::Ref<engine::Transform> ContentRoot;
    engine::Ref<engine::GameObject> ItemTemplate;
    bool SetLocalScaleOne = false;

    void UpdateView() override;
    void UpdateItem(const lua::LuaTable& item) override;
    void OnDisable() override;

    // The elements shown, in order.
    const std::vector<ItemInfo>& Shown() const { return _tmpItemList; }

private:
    void Layout(std::vector<lua::LuaTable> elements);
    engine::Transform& MakeCopy();
    void ShowElement(const lua::LuaTable& tab, engine::Transform& item, int idx);
    engine::Transform& Container() const;

    std::vector<ItemInfo> _tmpItemList;
};

} // namespace qel
