// The receiving component of the first scene, "ReceiveMessage": the host hands it the launch
// message (by the method name onReceiveMessage), which it keeps in MessageData before opening the
// main scene "Start". The same scene is the way out: once a session-end record is stored, its
// start reports it to the host (SessionEnd) and quits with its status. A component on that scene; main thread.
#pragma once

#include <string>

#include "engine/Component.h"

namespace qel {

class ReceiveMessage : public engine::Component {
    QEL_CLASS(ReceiveMessage, (engine::Component), (onReceiveMessage), (), ())

    void Start() override;

    // Stores msg, logs it with the key and the token masked, and loads "Start".
    void onReceiveMessage(std::string msg);
};

} // namespace qel
