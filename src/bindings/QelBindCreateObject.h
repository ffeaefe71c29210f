// Creates one object from a template when its fields ask for it: Paths name, in order, a boolean
// (create), a boolean (show), the template's path in the main package and a function. The first
// pass with create true loads the template through the asset facade and places a copy under
// Parent (none: under this object) with LocalPosition, LocalEuler and LocalScale, shown as the
// latest pass said, then calls the function with the copy. Later passes with create true show or
// hide it; create false does nothing. Passes whose values are not of those kinds do nothing. A
// failed load is logged and tried again at the next pass. A component; main thread only.
#pragma once

#include "binding/QelBindMultiple.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace qel {

class QelBindCreateObject : public QelBindMultiple {
    QEL_CLASS(QelBindCreateObject, (QelBindMultiple), (Parent, LocalPosition, LocalScale, LocalEuler, UpdateView, OnDisable),
              (), ())
    QEL_HOTFIX_CLASS(QelBindCreateObject, void())

    QelBindCreateObject();

    engine::Ref<engine::Transform> Parent;
    engine::Vector3 LocalPosition{0, 0, 0};
    engine::Vector3 LocalScale{1, 1, 1};
    // Degrees.
    engine::Vector3 LocalEuler{0, 0, 0};

    void UpdateView() override;
    void OnDisable() override;

    // The created object; none before it is made or once it is destroyed.
    engine::GameObject* Created() const { return _obj.Get(); }

private:
    engine::Routine Create(std::string asset, lua::LuaFunction callback);

    engine::Ref<engine::GameObject> _obj;
    bool _isCreating = false;
    bool _show = false;
};

} // namespace qel
