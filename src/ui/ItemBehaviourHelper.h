// An item's setters by part name: the parts are the objects of ObjectList (set in the template),
// found by object name; the component a setter used for a name is remembered, so that later calls
// for that name go straight to it. A component on a list item; main thread.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Color32.h"
#include "engine/ui/Sprite.h"
#include "ui/UIItemCommon.h"

namespace qel {

class ItemBehaviourHelper : public UIItemCommon {
    QEL_CLASS(ItemBehaviourHelper, (UIItemCommon), (ObjectList, SetSliderValue, SetSprite, SetColor, SetActive), (), ())
    QEL_HOTFIX_CLASS(ItemBehaviourHelper, void())

    ItemBehaviourHelper();

    std::vector<engine::Ref<engine::GameObject>> ObjectList;

    // A slider's value, else an image's fill amount.
    void SetSliderValue(std::string name, float value);
    // An image's sprite, when it does not already show it.
    void SetSprite(std::string name, std::shared_ptr<engine::Sprite> sprite);
    // Any graphic's colour.
    void SetColor(std::string name, engine::Color color);
    void SetActive(std::string name, bool isActive);

    // The component remembered for name, none when none is.
    engine::Component* Cached(const std::string& name) const;

private:
    engine::GameObject* Part(const std::string& name) const;

    std::unordered_map<std::string, engine::Ref<engine::Component>> _componentsDic;
};

} // namespace qel
