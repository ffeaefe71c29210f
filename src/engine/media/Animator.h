// Plays the states of an animator controller on its scene object: one current state per layer,
// starting in each layer's default state, advancing with game time times the animator's and the
// state's speed; the clips' events call methods on this object's components (EventReceivers).
// Disabled, it holds its pose. A component, owned by its scene object; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Avatar.h"
#include "engine/media/AnimatorStateInfo.h"

namespace qel::engine {

class Animator final : public Component {
    QEL_CLASS(Animator, (Component),
              (runtimeAnimatorController, avatar, speed, Play, HasState, GetCurrentAnimatorStateInfo, get_layerCount,
               GetLayerName),
              (), ())

    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    // None: the clips play on the object's own transforms.
    std::shared_ptr<Avatar> avatar;
    float speed = 1;

    // Makes stateName the current state of layer (-1: the first layer that has it), normalizedTime
    // into its clip. Without a controller or such a state, warns and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, std::string_view stateName) const;
    // Throws std::out_of_range for a layer the controller does not have.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    int get_layerCount() const;
    std::string GetLayerName(int layer) const;

    void Update() override;

private:
    struct LayerPlayback {
        int state = 0;
        double time = 0;
    };

    // Starts every layer in its default state when the controller was set or replaced.
    void Bind();
    const AnimatorControllerLayer& Layer(int layer) const;

    std::shared_ptr<AnimatorController> bound_;
    std::vector<LayerPlayback> layers_;
};

} // namespace qel::engine
