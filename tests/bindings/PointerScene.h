// A binding test with a UI: an overlay canvas with a ray caster, the event system, pointer input
// played from an input script, and panels placed on the canvas from template JSON (so the
// bindings' settings go through the template loader as content's do).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "../binding/BindingFixture.h"
#include "engine/RectTransform.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Screen.h"
#include "session/PlayerTypes.h"

namespace qel::testing {

class PointerScene : public BindingTest {
protected:
    PointerScene()
    {
        engine::Screen::SetSize(1920, 1080);
        RegisterPlayerTypes(engine::TypeRegistry::Default());
        // Environments read the class lists when they are made: list every class, then make it again.
        ListPlayerScriptClasses();
        LuaLoader::DisposeLuaEnv();
        LuaLoader::StartLuaEnv();
        engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    ~PointerScene() override { engine::Screen::SetSize(1920, 1080); }

    // A template's JSON made into objects under the canvas.
    engine::GameObject& Place(const std::string& json)
    {
        const engine::TemplateLoader loader(engine::TypeRegistry::Default());
        return runtime.Place(loader.LoadTemplate(json, "test.prefab"), &canvas->get_gameObject(),
                             &runtime.Scenes().GetActiveScene());
    }

    // Plays the JSON lines of an input script from the next frame on.
    void PlayInput(const std::string& lines, bool touchSupported = false)
    {
        engine::Input::Install(runtime, engine::InputScript::Parse(lines, "test.jsonl"), touchSupported);
    }

    void RunUntil(std::int64_t frame)
    {
        while (engine::Time::get_frameCount() < frame)
            runtime.Frame();
    }

    // The JSON of a rect transform placed from its parent's lower-left corner.
    static std::string Rect(float x, float y, float width, float height)
    {
        return fmt::format(R"({{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}})",
                           x, y, width, height);
    }
    // A rect transform stretched over its parent.
    static constexpr const char* Stretched =
        R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";

    static engine::RectTransform& RectOf(engine::GameObject& parent, const std::string& path)
    {
        engine::Transform* found = parent.get_transform().Find(path);
        if (!found)
            throw std::runtime_error("no object at " + path);
        return dynamic_cast<engine::RectTransform&>(*found);
    }

    engine::Canvas* canvas = nullptr;
};

} // namespace qel::testing
