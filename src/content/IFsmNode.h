// One named state of the FsmManager machine: entered, ticked and left by the machine. Nodes are
// shared with the machine for the process; main thread only.
#pragma once

#include <string>

namespace qel {

class IFsmNode {
public:
    virtual ~IFsmNode() = default;
    virtual const std::string& Name() const = 0;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;
};

} // namespace qel
