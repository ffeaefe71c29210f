/*
 * Each setter tries the component cached under the part's name, and on a miss searches ObjectList.
 * The value, sprite and colour setters then cache the component they wrote to, while SetActive
 * reads the cache without adding to it. There is one entry per name for all setters, and a cached
 * component of an unsuited type ends the call without effect.
 */
#include "ui/ItemBehaviourHelper.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace qel {

ItemBehaviourHelper::ItemBehaviourHelper()
{
    QEL_HOTFIX_CTOR(void());
}

// A reference whose component was destroyed reads as null, which sends the caller back to the
// search; a later hit then replaces the old entry.
engine::Component* ItemBehaviourHelper::Cached(const std::string& name) const
{
    const auto found = _componentsDic.find(name);
    return found == _componentsDic.end() ? nullptr : found->second.Get();
}

// The first live object with the name wins, so names within ObjectList should be unique.
engine::GameObject* ItemBehaviourHelper::Part(const std::string& name) const
{
    for (const auto& object : ObjectList)
        if (object && object->get_name() == name)
            return object.Get();
    return nullptr;
}

void ItemBehaviourHelper::SetSliderValue(std::string name, float value)
{
    QEL_HOTFIX(SetSliderValue, name, value);
    if (engine::Component* cached = Cached(name)) {
        if (auto* slider = dynamic_cast<engine::Slider*>(cached))
            slider->set_value(value);
        else if (auto* image = dynamic_cast<engine::Image*>(cached))
            image->fillAmount = value;
        return;
    }
    engine::GameObject* part = Part(name);
    if (!part)
        return;
    // The slider is tried first, so on an object with both components the image's fill is left
    // alone.
    if (auto* slider = part->GetComponent<engine::Slider>()) {
        slider->set_value(value);
        _componentsDic[name] = slider;
    } else if (auto* image = part->GetComponent<engine::Image>()) {
        image->fillAmount = value;
        _componentsDic[name] = image;
    }
}

void ItemBehaviourHelper::SetSprite(std::string name, std::shared_ptr<engine::Sprite> sprite)
{
    QEL_HOTFIX(SetSprite, name, sprite);
    if (engine::Component* cached = Cached(name)) {
        if (auto* image = dynamic_cast<engine::Image*>(cached))
            image->sprite = std::move(sprite);
        return;
    }
    engine::GameObject* part = Part(name);
    auto* image = part ? part->GetComponent<engine::Image>() : nullptr;
    // An image that already shows the sprite is neither written nor cached, so the next call
    // searches again.
    if (!image || image->sprite == sprite)
        return;
    image->sprite = std::move(sprite);
    _componentsDic[name] = image;
}

void ItemBehaviourHelper::SetColor(std::string name, engine::Color color)
{
    QEL_HOTFIX(SetColor, name, color);
    if (engine::Component* cached = Cached(name)) {
        if (auto* graphic = dynamic_cast<engine::Graphic*>(cached))
            graphic->color = color;
        return;
    }
    engine::GameObject* part = Part(name);
    // Matches any class derived from Graphic, so an image cached here also serves SetSprite later.
    if (auto* graphic = part ? part->GetComponent<engine::Graphic>() : nullptr) {
        graphic->color = color;
        _componentsDic[name] = graphic;
    }
}

void ItemBehaviourHelper::SetActive(std::string name, bool isActive)
{
    QEL_HOTFIX(SetActive, name, isActive);
    // Whatever its type, a cached component sits on the part's own object, so it is enough to
    // switch the part.
    if (engine::Component* cached = Cached(name)) {
        cached->get_gameObject().SetActive(isActive);
        return;
    }
    if (engine::GameObject* part = Part(name))
        part->SetActive(isActive);
}

} // namespace qel
