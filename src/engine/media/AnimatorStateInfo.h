// What an animator layer is playing now: the state's name, how far into its clip (normalised:
// 0 at the start, 1 at the end; a looping clip wraps back to 0), the clip's length and the speed.
// A plain value, taken from Animator::GetCurrentAnimatorStateInfo.
#pragma once

#include <string>
#include <string_view>

#include "engine/Describe.h"

namespace qel::engine {

struct AnimatorStateInfo {
    QEL_CLASS(AnimatorStateInfo, (), (name, normalizedTime, length, speed, loop, IsName), (), ())

    std::string name;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

} // namespace qel::engine
