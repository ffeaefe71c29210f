// Reaches the parts of a UI object by name: when created it indexes its object and every
// descendant by object name, each transform's children (fully) before the transform itself, the
// first object seen keeping a name, so for a repeated name the deepest, earliest one wins. A
// component; main thread.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/GameObject.h"
#include "lua/HotfixSlot.h"

namespace qel {

class UIObject : public engine::Component {
    QEL_CLASS(UIObject, (engine::Component), (Awake, GetObject), (), ())
    QEL_HOTFIX_CLASS(UIObject, void())

    UIObject();

    void Awake() override;
    // None when the name is not indexed.
    engine::GameObject* GetObject(std::string name);

    // The T on the named object; none when the name is not indexed or the object has no T.
    template <class T>
    T* Get(const std::string& name)
    {
        engine::GameObject* object = GetObject(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    void Index(engine::GameObject& object);

    std::unordered_map<std::string, engine::Ref<engine::GameObject>> _objectDic;
};

} // namespace qel
