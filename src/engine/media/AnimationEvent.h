// A call that an animation clip makes when its play head passes a time: the method functionName
// of the components on the animated object, with one of the parameters when the method takes one.
// A plain value, part of its clip.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace qel::engine {

struct AnimationEvent {
    QEL_CLASS(AnimationEvent, (), (time, functionName, stringParameter, floatParameter, intParameter), (), ())

    double time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

} // namespace qel::engine
