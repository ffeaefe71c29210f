// The visual and control bindings as scripts and content see them: every class reachable with
// patchable passes and constructors, the layout item's styles, and templates naming the bindings
// and their settings through the player's registry.
#include "BindingsFixture.h"
#include "bindings/QelBindAutomaticLayoutItem.h"
#include "bindings/QelBindImageSlider.h"
#include "engine/Instantiate.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"
#include "session/PlayerTypes.h"

namespace qel::testing {
namespace {

// Uses the binding fixture unchanged. Its first base class lists the bindings before the Lua
// environment starts, and that is what lets the scripts below find them under native.
class BindingsExportsTest : public BindingsTest {};

TEST_F(BindingsExportsTest, EveryClassHasPatchablePassesAndConstructors)
{
    // Each class is patched and then restored with nil, for the pass and for the constructor, so
    // no patch outlives its turn in the loop. The assert names the class that could not be
    // reached.
    Lua(R"(
        local names = { 'QelBindActive', 'QelBindText', 'QelBindSprite', 'QelBiundTexture', 'QelBindFillAmount',
            'QelBindPosition', 'QelBindAnchoredPosition', 'QelBindScaleX', 'QelBindScalePossess',
            'QelBindSetRectSizeDelta', 'QelBindSetPostionWithTargetX', 'QelBindHighlightGraphicColor',
            'QelBindAutomaticLayoutItem', 'QelBindToggle', 'QelBindUIEffectToggle', 'QelBindSlider',
            'QelBindSliderValue', 'QelBindImageSlider', 'QelBindSelectable' }
        for _, name in ipairs(names) do
            local class = native[name]
            assert(class, name .. ' is not reachable')
            native.hotfix(class, 'UpdateView', function() end)
            native.hotfix(class, 'UpdateView', nil)
            native.hotfix(class, '.ctor', function() end)
            native.hotfix(class, '.ctor', nil)
        end
    )");
    EXPECT_EQ(Lua<int>("return native.QelBindAutomaticLayoutItem.AutomaticContentStyle.Horizontal"), 1);
}

TEST_F(BindingsExportsTest, APatchedConstructorRunsOnAFullyBuiltBinding)
{
    Lua("native.hotfix(native.QelBindImageSlider, '.ctor', function(self) self.MaxWidth = 99 end)");
    // The rectangle is added by the prepare callback, so it is there before the slider is
    // constructed. The patched constructor then sets MaxWidth to 99, and the value survives only
    // if the patch runs after the field has received its default.
    auto& bar = Add<QelBindImageSlider>("Bar", {}, [](engine::GameObject& o) { o.AddComponent<engine::RectTransform>(); });
    Lua("native.hotfix(native.QelBindImageSlider, '.ctor', nil)");
    EXPECT_EQ(bar.MaxWidth, 99);
}

TEST_F(BindingsExportsTest, TemplatesNameTheBindingsAndTheirSettings)
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Default();
    // Must come before loading, because the template refers to the components by type name.
    RegisterPlayerTypes(registry);
    const auto prototype = engine::TemplateLoader(registry).LoadTemplate(R"({"name": "Bar", "active": false, "components": [
        {"type": "RectTransform", "sizeDelta": [5, 12]},
        {"type": "QelBindImageSlider", "Path": "f", "MinWidth": 20, "MaxWidth": 220},
        {"type": "QelBindAutomaticLayoutItem", "automaticContentStyle": "Horizontal", "AddAmount": 4}]})",
                                                                         "Bar.prefab");
    engine::GameObject& bar = engine::Instantiate(*prototype, &root->get_transform());
    bar.SetActive(true);
    // The copy starts inactive, so it needs activation and a frame to register with the root
    // before Show runs a pass.
    runtime.Frame();
    EXPECT_EQ(bar.GetComponent<QelBindAutomaticLayoutItem>()->automaticContentStyle, AutomaticContentStyle::Horizontal);
    Show("T.f = 0.5");
    // Half of the way from 20 to 220 is 20 + 0.5 x 200 = 120. The template's own width is 5, so
    // the result can come only from the binding with its loaded settings.
    EXPECT_FLOAT_EQ(dynamic_cast<engine::RectTransform&>(bar.get_transform()).get_rect().width, 120);
}

} // namespace
} // namespace qel::testing
