// A bound grid of 10,000 elements (4 columns, 2,500 rows of 100 x 100 cells in a 400 x 300 view)
// scrolled through its whole height one row per frame by its scroll view, against a plain loop
// that, in the same scene, sets the texts of the same visible cells from the same Lua tables each
// frame. It may take at most three times as long as the texts it ends up showing; it measures
// about 2.4 here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "binding/BindConvert.h"
#include "binding/BindingExports.h"
#include "binding/BindingTypes.h"
#include "binding/LuaReferences.h"
#include "binding/QelBindGrid.h"
#include "binding/QelItemRoot.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "script/LuaLoader.h"

using namespace qel;

namespace {

constexpr int Elements = 10000;
constexpr int Columns = 4;
constexpr int Rows = Elements / Columns;

// Shows its field as the text beside it.
class TextOf final : public QelBindSingle {
    QEL_CLASS(TextOf, (QelBindSingle), (), (), ())

public:
    void UpdateView() override
    {
        QelBindSingle::UpdateView();
        // The lookup repeats only until it finds a Text; from then on the kept pointer is used, so
        // later updates do not pay for the search.
        if (!text_)
            text_ = GetComponent<engine::Text>();
        // A value that ToText gives no text for shows as an empty string, so the previous text
        // does not stay on display.
        if (text_)
            text_->text = ToText(Value()).value_or("");
    }

private:
    engine::Text* text_ = nullptr;
};

struct GridWorld {
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    QelBindGrid* grid = nullptr;
    engine::ScrollRect* scroll = nullptr;
    lua::LuaTable list;

    // Registers the types, then starts Lua with its data, then builds the scene. The scene's
    // objects are made inactive and the panel is switched on last, when the grid already has its
    // Path and ItemTemplate, so that nothing runs half configured.
    GridWorld()
    {
        auto& types = engine::TypeRegistry::Default();
        engine::RegisterUiTypes(types);
        RegisterBindingTypes(types);
        types.Register<TextOf>();
        ListBindingClasses();
        LuaLoader::DisposeLuaEnv();
        LuaLoader::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
            if (name == "Main.lua")
                return "Main = {} function Main:Init() end function Main:SetModule() end";
            return std::nullopt;
        });
        LuaLoader::StartLuaEnv();
        // Element k is { name = 'element k' } for k from 1 to 10,000. The global table P has the
        // same name as the panel object created below.
        LuaLoader::get_LuaEnv()->DoString("P = { list = {} } for k = 1, " + std::to_string(Elements) +
                                          " do P.list[k] = { name = 'element ' .. k } end");
        list = LuaLoader::get_LuaEnv()->DoString<lua::LuaTable>("return P.list");

        engine::GameObject& panel = Inactive("P", nullptr);
        panel.AddComponent<QelBindingRoot>();
        engine::GameObject& object = Inactive("Grid", &panel);
        Rect(object, {400, 300});
        scroll = &object.AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = engine::ScrollRect::MovementType::Clamped;
        scroll->scrollSensitivity = 100; // one row a wheel step
        engine::GameObject& viewport = Inactive("Viewport", &object);
        engine::RectTransform& view = Rect(viewport, {0, 0});
        // Anchored to the parent's opposite corners with a size delta of zero, the viewport fills
        // the 400 x 300 grid object.
        view.anchorMin = {0, 0};
        view.anchorMax = {1, 1};
        engine::GameObject& content = Inactive("Content", &viewport);
        engine::RectTransform& contentRect = Rect(content, {400, 0});
        contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0, 1};
        scroll->content = &contentRect;
        content.SetActive(true);
        viewport.SetActive(true);
        grid = &object.AddComponent<QelBindGrid>();
        grid->Path = "list";
        grid->ItemTemplate = &Cell();
        object.SetActive(true);
        panel.SetActive(true);
        runtime.Frame();
        grid->BoundRoot()->UpdateView();
        // Runs frames until OnCreateEnd is empty, so that the creation of cells stays out of the
        // timed loops and PlainTextLoop finds the cells it collects.
        while (grid->OnCreateEnd)
            runtime.Frame();
    }
    ~GridWorld()
    {
        // Members are destroyed only after this body has run, so the table reference must be given
        // up here, while its environment still exists.
        list.Release();
        LuaLoader::DisposeLuaEnv();
    }

    static engine::GameObject& Inactive(const std::string& name, engine::GameObject* parent)
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetActive(false);
        if (parent)
            object.get_transform().SetParent(&parent->get_transform(), false);
        return object;
    }
    static engine::RectTransform& Rect(engine::GameObject& object, engine::Vector2 size)
    {
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.sizeDelta = size;
        return rect;
    }
    // Builds the cell that becomes the grid's ItemTemplate. The cell itself is left inactive but
    // its label is switched on, so activating the cell is enough to show the text.
    static engine::GameObject& Cell()
    {
        engine::GameObject& cell = Inactive("Cell", nullptr);
        engine::RectTransform& rect = Rect(cell, {100, 100});
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        cell.AddComponent<QelItemRoot>();
        engine::GameObject& label = Inactive("Label", &cell);
        Rect(label, {100, 100});
        label.AddComponent<engine::Text>();
        label.AddComponent<TextOf>().Path = "name";
        label.SetActive(true);
        return cell;
    }

    // One row further down; back to the top after the last.
    void ScrollOneRow(int& row)
    {
        engine::PointerEventData wheel;
        // With 3 rows in view the last top row is 2,500 - 3 = 2,497, which shows rows 2,497 to
        // 2,499 counted from 0. The next step would make it 2,498, so it wraps to 0.
        if (++row > Rows - 3) {
            row = 0;
            // Going back takes 2,497 rows; a wheel step of 2,500 overshoots that, and the Clamped
            // movement type stops the content at the top.
            wheel.scrollDelta = {0, static_cast<float>(Rows)};
        } else {
            wheel.scrollDelta = {0, -1};
        }
        scroll->OnScroll(wheel);
    }
};

void BoundGridScroll(benchmark::State& state)
{
    GridWorld world;
    int row = 0;
    for (auto _ : state) {
        // The scroll comes before the frame, so whatever the grid does in answer to it, at once or
        // during the frame, is inside the measured time.
        world.ScrollOneRow(row);
        world.runtime.Frame();
    }
    // The window: 3 rows in view and the spare one, of 4 cells each.
    if (world.grid->External() != world.grid->m_RowNum * world.grid->m_ColumnNum || world.grid->External() != 16)
        state.SkipWithError(("the grid kept " + std::to_string(world.grid->External()) + " cells, not its window of 16").c_str());
}

// The same visible cells' texts, set straight from the element tables each frame.
void PlainTextLoop(benchmark::State& state)
{
    // A full grid scene of its own, though it is never scrolled: its frames then carry the same
    // objects as those of BoundGridScroll.
    GridWorld world;
    std::vector<engine::Text*> texts;
    // Collects the label texts once, before timing. Entries without an object are skipped, and
    // child 0 is the Label that Cell() put under the cell.
    for (const ItemData& entry : world.grid->Items())
        if (entry.obj)
            texts.push_back(entry.obj->get_transform().GetChild(0).get_gameObject().GetComponent<engine::Text>());
    int row = 0;
    for (auto _ : state) {
        // Follows the same row sequence as ScrollOneRow: 1, 2, up to 2,497, then 0 again.
        row = row + 1 > Rows - 3 ? 0 : row + 1;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // Lua arrays start at 1, hence the + 1: row 1 with k = 0 gives 1 * 4 + 0 + 1 = element
            // 5.
            const std::size_t element = static_cast<std::size_t>(row * Columns) + k + 1;
            // The spare row runs past the end at the bottom: row 2,497 with k = 12 gives 10,001,
            // which is held at 10,000 so that the read stays inside the list.
            const BindValue entry = ArrayItem(world.list, element > Elements ? Elements : element);
            // The pointer refers into entry, so entry has to stay alive until the text is set; it
            // is null when the element is not a table.
            const auto* table = std::get_if<lua::LuaTable>(&entry.Get());
            texts[k]->text = table ? ToText(table->Get<BindValue>("name")).value_or("") : "";
        }
        // The baseline pays for a whole frame too, so the ratio does not charge the engine's own
        // frame cost to the grid alone.
        world.runtime.Frame();
    }
}

BENCHMARK(BoundGridScroll);
BENCHMARK(PlainTextLoop);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatios(
        argc, argv,
        {{"BoundGridScroll", "PlainTextLoop", 3.0, "bound grid of 10,000 scrolled a row a frame / setting its visible texts"}});
}
