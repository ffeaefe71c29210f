// The set-up an animator plays: layers, each with named states that play a clip at a speed, and
// a default state the layer starts in. Its clips live in the controller's document (see
// docs/media-formats.md) and are shared by every animator using it. Immutable apart from the
// clips' events; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/media/AnimationClip.h"

namespace qel::engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion; // none: an empty state, which only holds
    float speed = 1;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0; // index into states

    // The index of the named state, -1 when there is none.
    int Find(std::string_view stateName) const;
};

class AnimatorController final : public Asset {
    QEL_CLASS(AnimatorController, (Asset), (get_animationClips), (), ())

    AnimatorController(std::string name, std::vector<AnimatorControllerLayer> layers);

    // Throws MediaFormatError naming the asset and the path of the bad value.
    static std::shared_ptr<AnimatorController> FromJson(std::string name, std::string_view text);

    std::string_view GetTypeName() const override { return TypeName; }
    const std::vector<AnimatorControllerLayer>& Layers() const { return layers_; }
    // Every clip its states play, each once, in the order first used.
    std::vector<std::shared_ptr<AnimationClip>> get_animationClips() const;

private:
    std::vector<AnimatorControllerLayer> layers_;
};

} // namespace qel::engine
