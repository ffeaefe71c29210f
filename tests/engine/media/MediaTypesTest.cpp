/*
 * Loads a JSON template and checks that its values arrive in the fields of the media components.
 * The registry has to be filled before loading, as the loader looks up component types in it by
 * name.
 */
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/Runtime.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/media/AudioSource.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/MediaTypes.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/PlayableDirector.h"

using namespace qel::engine;

TEST(MediaTypes, TemplatesSetTheFieldsOfMediaComponents)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    RegisterMediaTypes(registry);
    // The second call is deliberate: registering the same types again in one registry must be
    // accepted.
    RegisterMediaTypes(registry);
    TemplateLoader loader(registry);
    auto tree = loader.LoadTemplate(R"({"name": "Organ", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 3, 4]},
        {"type": "AudioSource", "volume": 0.25, "loop": true, "playOnAwake": false},
        {"type": "PlayableDirector", "extrapolationMode": "Loop", "playOnAwake": false},
        {"type": "MeshRenderer", "lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.5, 0, 0.5]}]})",
                                    "Organ.prefab");
    auto& box = *tree->GetComponent<BoxCollider>();
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.size, Vector3(2, 3, 4));
    // 0.25 and 0.5 are exact as floats, so plain equality is enough here.
    EXPECT_EQ(tree->GetComponent<AudioSource>()->volume, 0.25f);
    EXPECT_TRUE(tree->GetComponent<AudioSource>()->loop);
    EXPECT_EQ(tree->GetComponent<PlayableDirector>()->extrapolationMode, DirectorWrapMode::Loop);
    EXPECT_EQ(tree->GetComponent<MeshRenderer>()->lightmapIndex, 2);
    // The fourth array element must land in w. The third is 0, so a mix-up with z would show.
    EXPECT_EQ(tree->GetComponent<MeshRenderer>()->lightmapScaleOffset.w, 0.5f);
    // A text where radius needs a number must make the whole load fail.
    EXPECT_THROW(loader.LoadTemplate(R"({"name": "X", "components": [{"type": "SphereCollider", "radius": "big"}]})", "X.prefab"),
                 ContentLoadError);
}
