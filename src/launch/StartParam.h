// The development-start settings of the main scene: which content branch to run without a launch
// message, how content is delivered, the player's version for the version check, and the
// session controller that the branch chooser starts. A component on the main scene, found
// through Instance; its root object survives scene loads from its creation until the session's
// exit destroys it. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "content/PlayMode.h"
#include "content/SceneSingleton.h"
#include "launch/SessionStarter.h"

namespace qel {

class StartParam : public SceneSingleton<StartParam> {
    QEL_CLASS(StartParam, (SceneSingleton<StartParam>),
              (Branch, PlayMode, PackagePath, Mode, HttpURL, UseURL, VersionNumber, HttpController, ChoosePanel,
               ShowChooseBranch, StartGame),
              (), ())

    // Settings given from outside the scene (the player's command line); each one that is set
    // replaces the scene's value when a StartParam wakes.
    struct Settings {
        std::optional<std::string> Branch;
        std::optional<qel::PlayMode> PlayMode;
        std::optional<std::string> PackagePath;
    };
    static inline Settings Overrides;

    // Content branch of the development start.
    std::string Branch;
    // Set on the scene; selects the delivery also when a launch message arrived.
    qel::PlayMode PlayMode = qel::PlayMode::EditorSimulate;
    // Content server base of the development start in host mode.
    std::string PackagePath;
    // The scripts' module number in the development start.
    std::int32_t Mode = 0;
    // Kept for scenes that set it; the player does not use it.
    std::string HttpURL;
    // Without a launch message: false runs the development start.
    bool UseURL = false;
    // Compared with the platform's current version by the version check.
    std::string VersionNumber = "3.1";
    // The session controller that StartGame starts.
    engine::Ref<SessionStarter> HttpController;
    // The branch chooser panel.
    engine::Ref<engine::GameObject> ChoosePanel;

    void Awake() override;

    // Shows or hides ChoosePanel; throws when none is set.
    void ShowChooseBranch(bool vis);
    // Starts the session on HttpController (throws when none is set), then hides ChoosePanel
    // when there is one.
    void StartGame();
};

} // namespace qel
