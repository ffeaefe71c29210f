// What the development start runs once a branch is chosen: a component that starts the session
// from the launch parameters at hand. The session controller implements it; StartParam holds one
// so that the launch settings need not know the controller's type. A component on the main
// scene; main thread.
#pragma once

#include "engine/Component.h"

namespace qel {

class SessionStarter : public engine::Component {
    QEL_CLASS(SessionStarter, (engine::Component), (Initialize), (), ())

    // Takes the launch message or the development settings and starts the session.
    virtual void Initialize() = 0;
};

} // namespace qel
