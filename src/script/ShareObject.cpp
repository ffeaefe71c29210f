#include "script/ShareObject.h"

#include "script/EventManager.h"

namespace qel {

void ShareObject::Awake()
{
    for (const auto& object : Objects)
        if (object)
            sharedNames_.push_back(object->get_name());
    for (const auto& name : sharedNames_)
        EventManager::RegisterEvent(name, Handler(*this, &ShareObject::OnEvent));
}

void ShareObject::OnDestroy()
{
    for (const auto& name : sharedNames_)
        EventManager::UnRegisterEvent(name, Handler(*this, &ShareObject::OnEvent));
    sharedNames_.clear();
}

void ShareObject::OnEvent(const std::string& name, const SharedObjectCallback& callback)
{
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
    EventManager::ExecuteEvent(name, std::string(name), callback);
}

} // namespace qel
