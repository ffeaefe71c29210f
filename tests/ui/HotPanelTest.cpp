// The hot-update panel built from the shipped template: its percentage text, the layer manager
// told once the update is through, its canvas on the UI camera, and the bus registration that
// goes with the panel.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiTypes.h"
#include "script/EventManager.h"
#include "session/SessionState.h"
#include "ui/HotPanel.h"
#include "ui/LayerManager.h"
#include "ui/WidgetTypes.h"

namespace qel {
namespace {

// Loads the panel's real prefab from the source tree, raises progress events on the bus, and reads
// the panel's text and the layer manager's HotType. The fixture registers the UI and widget types
// before the loader meets their names in the template, and wakes the manager with its camera
// before the panel is placed. A prefab that cannot be opened gives an empty string here, not an
// error.
std::string ShippedTemplate()
{
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/builtin/HotPanel/HotPanel.prefab");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HotPanelTest : public ::testing::Test {
protected:
    HotPanelTest()
    {
        // The session state outlives a single test, so it is reset here and again in the
        // destructor.
        SessionState::Reset();
        auto& registry = engine::TypeRegistry::Default();
        engine::RegisterUiTypes(registry);
        RegisterWidgetTypes(registry);
        auto& cameraObject = engine::GameObject::Create("UICamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        auto& managerObject = engine::GameObject::Create("Layers");
        // Kept inactive until UseLuaLoader and UICamera are set, since the manager acts on both
        // when it wakes.
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<LayerManager>();
        manager->UseLuaLoader = false;
        manager->UICamera = camera;
        managerObject.SetActive(true);

        const engine::TemplateLoader loader(registry);
        auto& root = rt.Place(loader.LoadTemplate(ShippedTemplate(), "HotPanel.prefab"), nullptr,
                              &rt.Scenes().GetActiveScene());
        panel = root.GetComponent<HotPanel>();
    }
    ~HotPanelTest() override { SessionState::Reset(); }

    // Declared first, so the runtime exists before the constructor body creates objects and goes
    // after the pointers into it.
    engine::Runtime rt{{.clock = engine::ClockMode::FixedStep}};
    engine::Camera* camera = nullptr;
    LayerManager* manager = nullptr;
    HotPanel* panel = nullptr;
};

TEST_F(HotPanelTest, TheShippedPanelShowsTheRaisedProgressAsAWholePercentage)
{
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->_txtProcess, nullptr);
    EXPECT_EQ(panel->_txtProcess->get_gameObject().get_name(), "PercentText");
    EXPECT_EQ(panel->_canvas->worldCamera.Get(), camera);

    // The percentage is cut, not rounded: 0.295 is 29.5 percent and shows 29, and 0.999 shows 99.
    // HotType turns to 1 at the full 1.0, so an almost finished update does not count as done.
    const struct {
        float progress;
        const char* text;
        int hotType;
    } cases[] = {{0.295f, "29 %", 0}, {0.999f, "99 %", 0}, {1.0f, "100 %", 1}};
    for (const auto& c : cases) {
        EventManager::ExecuteEvent("HotPanel_Process", c.progress, std::string());
        EXPECT_EQ(panel->_txtProcess->text, c.text) << c.progress;
        EXPECT_EQ(manager->get_HotType(), c.hotType) << c.progress;
    }
}

TEST_F(HotPanelTest, SettingTheTypeShowsZeroAndAGonePanelHearsNothing)
{
    // Moves the text away from zero first, so that the "0 %" below must come from OnHotSetText.
    EventManager::ExecuteEvent("HotPanel_Process", 0.5f, std::string());
    panel->OnHotSetText(3);
    EXPECT_EQ(panel->_lastHotType, 3);
    EXPECT_EQ(panel->_txtProcess->text, "0 %");

    // Destroying the panel has to take its bus registration along. A handler left behind would set
    // HotType to 1 on the full progress below, so the 0 shows that nothing was listening.
    engine::Object::DestroyImmediate(&panel->get_gameObject());
    EXPECT_NO_THROW(EventManager::ExecuteEvent("HotPanel_Process", 1.0f, std::string()));
    EXPECT_EQ(manager->get_HotType(), 0);
}

} // namespace
} // namespace qel
