// Fills a container with one item per data entry: the container's children are reused in order,
// surplus ones deactivated, missing ones copied from ItemTemplate (and kept for the next fill).
// Each item is put under the container, reset as set, reported to ItemEvent and ItemBehaviour
// (both optional, set by code) with its entry and index, its button wired to report clicks, and
// activated. A component; main thread.
#pragma once

#include <memory>
#include <vector>

#include "binding/BindValue.h"
#include "engine/GameObject.h"
#include "lua/HotfixSlot.h"
#include "ui/ItemBehaviourInterface.h"
#include "ui/ItemEventInterface.h"

namespace qel {

class UIItemList : public engine::Component {
    QEL_CLASS(UIItemList, (engine::Component), (ContentRoot, ItemTemplate, SetLocalScaleOne, Init, OnDisable), (), ())
    QEL_HOTFIX_CLASS(UIItemList, void())

    UIItemList();

    engine::Ref<engine::Transform> ContentRoot;
    engine::Ref<engine::GameObject> ItemTemplate;
    bool SetLocalScaleOne = false;
    std::shared_ptr<ItemEventInterface> ItemEvent;
    std::shared_ptr<ItemBehaviourInterface> ItemBehaviour;

    void Init(const std::vector<BindValue>& itemDataList);
    void OnDisable() override;

private:
    void InitItem(engine::Transform& item, const BindValue& data, int idx);
    engine::Transform& Container() const;
};

} // namespace qel
