// A binding root's full pass over 10,000 text bindings, each showing one of 10,000 fields of one
// Lua table, against a loop that reads the same fields with the bare Lua C API and sets the same
// texts; and a targeted pass for one field on that root against the full pass. One run, one
// process: the figures are ratios.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "binding/BindConvert.h"
#include "binding/BindingExports.h"
#include "binding/QelBindSingle.h"
#include "binding/QelBindingRoot.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "script/LuaLoader.h"

using namespace qel;

namespace {

constexpr int Count = 10000;

// The smallest text binding: text(v) of its field on the text of its object.
class BenchText final : public QelBindSingle {
    QEL_CLASS(BenchText, (QelBindSingle), (), (), ())
    void UpdateView() override
    {
        QelBindSingle::UpdateView();
        AssignText(Value(), text->text);
    }
    engine::Text* text = nullptr;
};

struct World {
    World()
    {
        ListBindingClasses();
        LuaLoader::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
            if (name == "Main.lua")
                return "Main = {} function Main:Init() end function Main:SetModule() end "
                       "T = {} for i = 0, 9999 do T['f' .. i] = 'text ' .. i end";
            return std::nullopt;
        });
        LuaLoader::StartLuaEnv();
        engine::GameObject& top = engine::GameObject::Create("T");
        root = &top.AddComponent<QelBindingRoot>();
        for (int i = 0; i < Count; ++i) {
            engine::GameObject& object = engine::GameObject::Create("b" + std::to_string(i));
            object.get_transform().SetParent(&top.get_transform(), false);
            engine::Text& text = object.AddComponent<engine::Text>();
            auto& binding = object.AddComponent<BenchText>();
            binding.Path = "f" + std::to_string(i);
            binding.text = &text;
            texts.push_back(&text);
            paths.push_back(binding.Path);
        }
        runtime.Frame(); // the bindings start and register
        if (root->get_BindingCount() != Count)
            throw std::logic_error("the bench's bindings did not all register");
    }
    ~World() { LuaLoader::DisposeLuaEnv(); }

    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    QelBindingRoot* root = nullptr;
    std::vector<engine::Text*> texts;
    std::vector<std::string> paths;
};

World& TheWorld()
{
    static World world;
    return world;
}

void RootPass(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
        world.root->UpdateView();
    benchmark::DoNotOptimize(world.texts.back()->text);
}

void PlainLoop(benchmark::State& state)
{
    World& world = TheWorld();
    lua_State* L = LuaLoader::get_LuaEnv()->State();
    lua_getglobal(L, "T");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        for (int i = 0; i < Count; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_getfield(L, -1, world.paths[static_cast<std::size_t>(i)].c_str());
            std::size_t size = 0;
            const char* data = lua_tolstring(L, -1, &size);
            world.texts[static_cast<std::size_t>(i)]->text.assign(data, size);
            lua_pop(L, 2);
        }
    }
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    benchmark::DoNotOptimize(world.texts.back()->text);
}

void TargetedPass(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
        world.root->UpdateFiled("f5000");
    benchmark::DoNotOptimize(world.texts[5000]->text);
}

BENCHMARK(RootPass)->MinTime(0.2)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->MinTime(0.2)->Unit(benchmark::kMicrosecond);
BENCHMARK(TargetedPass)->MinTime(0.2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatios(argc, argv,
                                     {{"RootPass", "PlainLoop", 1.5, "root pass over 10,000 text bindings / plain C API loop"},
                                      {"TargetedPass", "RootPass", 0.05, "targeted UpdateFiled / full root pass"}});
}
