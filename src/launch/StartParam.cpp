#include "launch/StartParam.h"

#include <stdexcept>

#include "engine/Runtime.h"

namespace qel {

void StartParam::Awake()
{
    engine::GameObject* root = &get_gameObject();
    while (root->Parent())
        root = root->Parent();
    engine::Runtime::Current().Scenes().DontDestroyOnLoad(*root);
}

void StartParam::ShowChooseBranch(bool vis)
{
    if (!ChoosePanel)
        throw std::logic_error("StartParam on '" + get_gameObject().GetPath() + "' has no ChoosePanel to show");
    ChoosePanel->SetActive(vis);
}

} // namespace qel
