// Base of the scene components that are found from anywhere (StartParam, ConfigManager, the start-up
// sequence and its helpers): Instance is the first loaded, active component of type T, looked up
// when none is cached or the cached one's object was destroyed. It never creates one. Main thread.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace qel {

template <class T>
class SceneSingleton : public engine::Component {
    QEL_CLASS(SceneSingleton, (engine::Component), (), (), ())

    // None when no such component is loaded and active.
    static T* get_Instance()
    {
        if (!s_Instance)
            s_Instance = engine::Runtime::Current().Scenes().FindObjectOfType<T>();
        return s_Instance.Get();
    }

    static inline engine::Ref<T> s_Instance;

protected:
    // Marks the component's root object to survive scene loads; gives the root.
    engine::GameObject& KeepRootAcrossScenes()
    {
        engine::GameObject* root = &this->get_gameObject();
        while (root->Parent())
            root = root->Parent();
        engine::Runtime::Current().Scenes().DontDestroyOnLoad(*root);
        return *root;
    }
};

} // namespace qel
