// A static state machine over named nodes: nodes are added once, the machine is run from an
// entry node and moves between nodes by name; a transition to the current node re-enters it.
// Lookups go by name, first registered first. Lives for the process; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/IFsmNode.h"

namespace qel {

class FsmManager {
public:
    // Throws std::invalid_argument for no node; the same node object twice is reported and
    // not added again.
    static void AddNode(std::shared_ptr<IFsmNode> node);
    static void Run(std::string_view entryNode);
    // Throws std::invalid_argument for an empty name; an unknown name is reported and ignored.
    static void Transition(std::string_view nodeName);
    static void RevertToPreviousNode();
    static void Update();

    static bool IsContains(std::string_view nodeName);
    // None when no node has the name.
    static IFsmNode* GetNode(std::string_view nodeName);
    static std::string CurrentNodeName();
    static std::string PreviousNodeName();

private:
    friend class SessionState;
    static inline std::vector<std::shared_ptr<IFsmNode>> _nodes;
    static inline IFsmNode* _curNode = nullptr;
    static inline IFsmNode* _preNode = nullptr;
};

} // namespace qel
