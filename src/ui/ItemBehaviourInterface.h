// What a filled list (UIItemList) tells about its items through their helpers: each item shown
// with its data entry and 0-based index, and each click on an item's button. Implemented by code;
// not part of the script interface. Main thread.
#pragma once

#include "binding/BindValue.h"

namespace qel {

class ItemBehaviourHelper;

class ItemBehaviourInterface {
public:
    virtual ~ItemBehaviourInterface() = default;

    // helper is none for an item without an ItemBehaviourHelper.
    virtual void OnItemShowCallback(ItemBehaviourHelper* helper, const BindValue& data, int idx) = 0;
    virtual void OnItemClickCallback(ItemBehaviourHelper* helper, const BindValue& data, int idx) = 0;
};

} // namespace qel
