// Template load by the shape of the tree: 1,000 objects as a chain 1,000 deep against the same
// objects side by side under one root. Each object sets a few transform fields, so that the work
// per field (and any path put together for it) shows. Depth must not multiply the cost.
#include <string>

#include <fmt/format.h>

#include "BenchRatio.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"

using namespace qel::engine;

namespace {

constexpr int objectCount = 1000;

std::string Object(int i, const std::string& children)
{
    return fmt::format(R"({{"name": "Node{}", "components": [{{"type": "RectTransform", "anchorMin": [0, 0],)"
                       R"( "anchorMax": [1, 1], "sizeDelta": [{}, 10], "pivot": [0.5, 0.5]}}], "children": [{}]}})",
                       i, i, children);
}

std::string Chain()
{
    std::string text;
    for (int i = objectCount - 1; i >= 0; --i)
        text = Object(i, text);
    return text;
}

std::string Flat()
{
    std::string children;
    for (int i = 1; i < objectCount; ++i)
        children += (i > 1 ? ", " : "") + Object(i, "");
    return Object(0, children);
}

void Load(benchmark::State& state, const std::string& text)
{
    const TemplateLoader loader(TypeRegistry::Default());
    for (auto _ : state)
        benchmark::DoNotOptimize(loader.LoadTemplate(text, "bench.prefab"));
}

void DeepTemplate(benchmark::State& state) { Load(state, Chain()); }
void FlatTemplate(benchmark::State& state) { Load(state, Flat()); }

BENCHMARK(DeepTemplate);
BENCHMARK(FlatTemplate);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatio(argc, argv, "DeepTemplate", "FlatTemplate", 3.0,
                                    "template load, 1,000 objects 1,000 deep / side by side");
}
