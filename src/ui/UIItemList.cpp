/*
 * Matches data entries to the container's children by index. Init splits the work into children to
 * refill, children to hide and copies to make, and InitItem does the same job for a refilled child
 * and a fresh copy. Copies become children of the container, so the next Init counts them as
 * reusable.
 */
#include "ui/UIItemList.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Instantiate.h"
#include "ui/ItemBehaviourHelper.h"

namespace qel {

UIItemList::UIItemList()
{
    QEL_HOTFIX_CTOR(void());
}

engine::Transform& UIItemList::Container() const
{
    if (!ContentRoot)
        throw std::logic_error(fmt::format("UIItemList {}: ContentRoot is not set", get_gameObject().GetPath()));
    return *ContentRoot;
}

void UIItemList::Init(const std::vector<BindValue>& itemDataList)
{
    QEL_HOTFIX(Init, itemDataList);
    engine::Transform& container = Container();
    const int n = static_cast<int>(itemDataList.size());
    const int c = container.get_childCount();
    // With 3 children and 5 entries, 3 are refilled and 2 copied; with 5 children and 3 entries, 3
    // are refilled and 2 hidden.
    const int reused = std::min(c, n);
    for (int i = 0; i < reused; ++i)
        InitItem(container.GetChild(i), itemDataList[i], i);
    for (int i = reused; i < c; ++i)
        container.GetChild(i).get_gameObject().SetActive(false);
    // Reached after the existing children have been refilled, so those stay shown when this
    // throws.
    if (reused < n && !ItemTemplate)
        throw std::logic_error(fmt::format("UIItemList {}: {} entries for {} children and no ItemTemplate",
                                           get_gameObject().GetPath(), n, c));
    for (int i = reused; i < n; ++i)
        InitItem(engine::Instantiate(*ItemTemplate, &container).get_transform(), itemDataList[i], i);
}

void UIItemList::InitItem(engine::Transform& item, const BindValue& data, int idx)
{
    engine::Transform& container = Container();
    if (item.get_parent() != &container)
        item.SetParent(&container);
    if (SetLocalScaleOne)
        item.localScale = engine::Vector3(1, 1, 1);
    item.localPosition.z = 0;
    engine::GameObject& object = item.get_gameObject();
    if (ItemEvent) {
        ItemEvent->OnItemShowCallback(&item, data, idx);
        auto* common = object.GetComponent<UIItemCommon>();
        if (engine::Button* button = common ? common->EventButton.Get() : nullptr) {
            button->onClick.RemoveAllListeners();
            // The listener holds its own copies of the handler, entry and index: a handler
            // assigned to ItemEvent later takes effect only with the next Init.
            button->onClick.AddListener([event = ItemEvent, at = engine::Ref<engine::Transform>(item), data, idx] {
                event->OnItemClickCallback(at.Get(), data, idx);
            });
        }
    }
    auto* helper = object.GetComponent<ItemBehaviourHelper>();
    if (ItemBehaviour) {
        // helper is null when the item carries no ItemBehaviourHelper, and the callback receives
        // it that way.
        ItemBehaviour->OnItemShowCallback(helper, data, idx);
        if (engine::Button* button = helper ? helper->EventButton.Get() : nullptr) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([behaviour = ItemBehaviour, at = engine::Ref<ItemBehaviourHelper>(helper), data, idx] {
                behaviour->OnItemClickCallback(at.Get(), data, idx);
            });
        }
    }
    // Activation comes last, so a hidden item is filled before it shows.
    object.SetActive(true);
}

void UIItemList::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDisable);
    if (!ContentRoot)
        return;
    for (int i = 0; i < ContentRoot->get_childCount(); ++i)
        ContentRoot->GetChild(i).get_gameObject().SetActive(false);
}

} // namespace qel
