// A runtime with an overlay canvas, a ray caster and an event system, fed by a pointer the test
// moves by hand; helpers that add UI elements to it.
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputSource.h"
#include "engine/ui/Screen.h"

namespace qel::engine::test {

// The state the next frame samples; the test sets it between frames.
class HandPointer final : public InputSource {
public:
    explicit HandPointer(InputState& next) : next_(next) {}
    void Sample(InputState& state) override { state = next_; }

private:
    InputState& next_;
};

class UiTestScene {
public:
    UiTestScene()
    {
        Screen::SetSize(1920, 1080);
        Input::Install(rt, std::make_unique<HandPointer>(next));
        GameObject& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvas = &canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<GraphicRaycaster>();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }

    // A rect transform centred at (x, y) screen pixels (the canvas's scale is 1) under parent.
    static GameObject& AddRect(GameObject& parent, std::string name, Vector2 centre, Vector2 size)
    {
        auto child = std::make_unique<GameObject>(std::move(name));
        auto& rect = child->AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return parent.AddChild(std::move(child));
    }

    template <class T = Image>
    T& Add(std::string name, Vector2 centre, Vector2 size, GameObject* parent = nullptr)
    {
        GameObject& go = AddRect(parent ? *parent : canvas->get_gameObject(), std::move(name), centre, size);
        if constexpr (std::is_same_v<T, Image>)
            return go.AddComponent<Image>();
        else {
            go.AddComponent<Image>();
            return go.AddComponent<T>();
        }
    }

    void MoveTo(Vector2 p) { next.mousePosition = p; }
    void Frame() { rt.Frame(); }
    // Press and release on p over two frames.
    void Click(Vector2 p)
    {
        MoveTo(p);
        next.mouseButtons[0] = true;
        Frame();
        next.mouseButtons[0] = false;
        Frame();
    }

    Runtime rt{{.clock = ClockMode::FixedStep}};
    InputState next;
    Canvas* canvas = nullptr;
};

} // namespace qel::engine::test
