/*
 * Awake fills the name index and GetObject answers from it, so a lookup before Awake finds
 * nothing.
 */
#include "ui/UIObject.h"

namespace qel {

UIObject::UIObject()
{
    QEL_HOTFIX_CTOR(void());
}

void UIObject::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    Index(get_gameObject());
}

void UIObject::Index(engine::GameObject& object)
{
    for (const auto& child : object.Children())
        Index(*child);
    // Runs after the recursion: a descendant with the same name already holds the entry, and
    // try_emplace leaves it.
    _objectDic.try_emplace(object.get_name(), object);
}

engine::GameObject* UIObject::GetObject(std::string name)
{
    QEL_HOTFIX(GetObject, name);
    const auto found = _objectDic.find(name);
    return found == _objectDic.end() ? nullptr : found->second.Get();
}

} // namespace qel
