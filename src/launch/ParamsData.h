// The "params" value of a launch URL: a JSON object naming the content and holding the access
// object. Read by LaunchUrl; a plain value.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "launch/Access.h"

namespace qel {

struct ParamsData {
    Access access;
    std::string animationModelUrl;
    std::string code;
    std::string id;
    // Carried by launchers; the player does not use it.
    std::string caseId;

    // Members are read through their text form; absent ones stay empty. Throws
    // LaunchParameterError when params is not an object holding an "access" object.
    static ParamsData FromJson(const nlohmann::ordered_json& params);
};

} // namespace qel
