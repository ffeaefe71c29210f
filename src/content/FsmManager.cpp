/*
 * Holds the nodes, and raw pointers to the current and previous one, in static state. Run picks
 * the entry node, Transition swaps nodes through OnExit and OnEnter, and Update drives whichever
 * is current. The raw pointers are valid only while _nodes still owns those nodes.
 */
#include "content/FsmManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"

namespace qel {

using engine::Log;

void FsmManager::AddNode(std::shared_ptr<IFsmNode> node)
{
    if (!node)
        throw std::invalid_argument("FsmManager.AddNode: node is null");
    if (std::ranges::find(_nodes, node) != _nodes.end()) {
        Log::Warning("Node " + node->Name() + " already existed");
        return;
    }
    _nodes.push_back(std::move(node));
}

void FsmManager::Run(std::string_view entryNode)
{
    _curNode = GetNode(entryNode);
    // Previous starts equal to current, so a revert straight after Run re-enters the entry node.
    _preNode = _curNode;
    if (_curNode)
        _curNode->OnEnter();
    else
        Log::Error("Not found entry node : " + std::string(entryNode));
}

void FsmManager::Transition(std::string_view nodeName)
{
    if (nodeName.empty())
        throw std::invalid_argument("FsmManager.Transition: nodeName is empty");
    IFsmNode* node = GetNode(nodeName);
    if (!node) {
        Log::Error("Can not found node " + std::string(nodeName));
        return;
    }
    Log::Info("FSM change " + CurrentNodeName() + " to " + node->Name());
    _preNode = _curNode;
    if (_curNode)
        _curNode->OnExit();
    // Set before OnEnter, so that a Transition made inside OnEnter leaves from this node.
    _curNode = node;
    _curNode->OnEnter();
}

void FsmManager::RevertToPreviousNode()
{
    // Transition records the node being left as the previous one, so repeated reverts alternate:
    // after A to B, the first returns to A and the second to B. With no previous node the name is
    // empty and Transition throws.
    Transition(PreviousNodeName());
}

void FsmManager::Update()
{
    if (_curNode)
        _curNode->OnUpdate();
}

bool FsmManager::IsContains(std::string_view nodeName)
{
    return GetNode(nodeName) != nullptr;
}

IFsmNode* FsmManager::GetNode(std::string_view nodeName)
{
    auto found = std::ranges::find_if(_nodes, [&](const auto& node) { return node->Name() == nodeName; });
    return found == _nodes.end() ? nullptr : found->get();
}

std::string FsmManager::CurrentNodeName()
{
    return _curNode ? _curNode->Name() : std::string();
}

std::string FsmManager::PreviousNodeName()
{
    return _preNode ? _preNode->Name() : std::string();
}

} // namespace qel
