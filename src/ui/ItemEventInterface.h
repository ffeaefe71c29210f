// What a filled list (UIItemList) tells about its items by their transforms: each item shown with
// its data entry and 0-based index, and each click on an item's button. Implemented by code; the
// public calls carry hot-patch slots and hand on to the implementation's ShowItem and ClickItem.
// Main thread.
#pragma once

#include "binding/BindValue.h"
#include "engine/Transform.h"
#include "lua/HotfixSlot.h"

namespace qel {

class ItemEventInterface {
    QEL_CLASS(ItemEventInterface, (), (OnItemShowCallback, OnItemClickCallback), (), ())
    QEL_HOTFIX_CLASS(ItemEventInterface)

    virtual ~ItemEventInterface() = default;

    void OnItemShowCallback(engine::Transform* item, const BindValue& data, int idx)
    {
        QEL_HOTFIX(OnItemShowCallback, item, data, idx);
        ShowItem(item, data, idx);
    }
    void OnItemClickCallback(engine::Transform* item, const BindValue& data, int idx)
    {
        QEL_HOTFIX(OnItemClickCallback, item, data, idx);
        ClickItem(item, data, idx);
    }

protected:
    virtual void ShowItem(engine::Transform* item, const BindValue& data, int idx) = 0;
    virtual void ClickItem(engine::Transform* item, const BindValue& data, int idx) = 0;
};

} // namespace qel
