/*
 * Looks up shared objects by name through events: Awake subscribes OnEvent under each object's
 * name, Request raises that name with a callback, and OnEvent matches the name against Objects and
 * hands the object over.
 */
#include "script/ShareObject.h"

#include "script/EventManager.h"

namespace qel {

ShareObject::ShareObject()
{
    QEL_HOTFIX_CTOR(void());
}

void ShareObject::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    for (const auto& object : Objects)
        if (object)
            sharedNames_.push_back(object->get_name());
    for (const auto& name : sharedNames_)
        EventManager::RegisterEvent(name, Handler(*this, &ShareObject::OnEvent));
}

void ShareObject::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    for (const auto& name : sharedNames_)
        EventManager::UnRegisterEvent(name, Handler(*this, &ShareObject::OnEvent));
    sharedNames_.clear();
}

void ShareObject::OnEvent(const std::string& name, const SharedObjectCallback& callback)
{
    QEL_HOTFIX(OnEvent, name, callback);
    // Names are read afresh here, so an entry renamed since Awake no longer answers to the name it
    // was registered under.
    for (const auto& object : Objects) {
        if (!object || object->get_name() != name)
            continue;
        if (callback)
            callback(*object);
        return;
    }
}

void ShareObject::Request(std::string_view name, SharedObjectCallback callback)
{
    QEL_HOTFIX_STATIC(Request, name, callback);
    EventManager::ExecuteEvent(name, std::string(name), callback);
}

} // namespace qel
