/*
 * Lets outside overrides replace the scene's settings when the component wakes, then shows the
 * branch chooser and hands its start to the session controller.
 */
#include "launch/StartParam.h"

#include <stdexcept>

#include "content/ResourcesManager.h"

namespace qel {

void StartParam::Awake()
{
    ResourcesManager::DestroyOnRelease(KeepRootAcrossScenes());
    // Presence alone decides: an override set to an empty string still replaces the scene's value.
    if (Overrides.Branch)
        Branch = *Overrides.Branch;
    if (Overrides.PlayMode)
        PlayMode = *Overrides.PlayMode;
    if (Overrides.PackagePath)
        PackagePath = *Overrides.PackagePath;
}

void StartParam::ShowChooseBranch(bool vis)
{
    if (!ChoosePanel)
        throw std::logic_error("StartParam on '" + get_gameObject().GetPath() + "' has no ChoosePanel to show");
    ChoosePanel->SetActive(vis);
}

void StartParam::StartGame()
{
    if (!HttpController)
        throw std::logic_error("StartParam on '" + get_gameObject().GetPath() +
                               "' has no HttpController set, so no session can start");
    // Runs before the panel is hidden, so the chooser stays as it was if this throws.
    HttpController->Initialize();
    if (ChoosePanel)
        ChoosePanel->SetActive(false);
}

} // namespace qel
