// The receiving component of the first scene, "ReceiveMessage": the host hands it the launch
// message (by the method name onReceiveMessage), which it keeps in MessageData before opening the
// main scene "Start". The same scene is the way out: once a session-end record is stored, its
// start reports it to the host (SessionEnd) and quits with its status. For development, the A key
// delivers a sample message set on the scene. A component on that scene; main thread.
#pragma once

#include <string>

#include "engine/Component.h"

namespace qel {

class ReceiveMessage : public engine::Component {
    QEL_CLASS(ReceiveMessage, (engine::Component), (sampleMessage, onReceiveMessage), (), ())

    // A launch message that the A key delivers; empty (the default) turns the key off.
    std::string sampleMessage;

    void Start() override;
    void Update() override;

    // Stores msg, logs it with the key and the token masked, and loads "Start".
    void onReceiveMessage(std::string msg);
};

} // namespace qel
