// Publishes named scene objects on the event bus: for every entry of Objects it handles the event
// named after the entry, whose raiser passes that name and a callback that receives the object.
// A component on a scene object; registers when created, unregisters when destroyed. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "lua/HotfixSlot.h"

namespace qel {

// What a requester hands over to receive a shared object.
using SharedObjectCallback = std::function<void(engine::GameObject&)>;

class ShareObject : public engine::Component {
    QEL_CLASS(ShareObject, (engine::Component), (Objects, Awake, OnDestroy, OnEvent, Request), (), ())
    QEL_HOTFIX_CLASS(ShareObject, void())

    ShareObject();

    // The shared objects; entries may be empty.
    std::vector<engine::Ref<engine::GameObject>> Objects;

    void Awake() override;
    void OnDestroy() override;

    // Calls callback with the first entry named name, if there is one and a callback is given.
    void OnEvent(const std::string& name, const SharedObjectCallback& callback);

    // Asks whichever ShareObject publishes name for it, by raising name with the bus's shape for it.
    static void Request(std::string_view name, SharedObjectCallback callback);

private:
    // The names registered at creation: entries may be renamed or destroyed before tear-down.
    std::vector<std::string> sharedNames_;
};

} // namespace qel
