/*
 * Places a transform at a given local position and then tells the script; Values hold the
 * transform, the position and the function, in that order, and all three must be usable before
 * anything is moved.
 */
#include "bindings/QelBindMoveToTarget.h"

#include "bindings/BindVector3.h"
#include "engine/Log.h"

namespace qel {

QelBindMoveToTarget::QelBindMoveToTarget()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindMoveToTarget::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (Values.size() != 3 || Values[0].IsNone() || Values[1].IsNone() || Values[2].IsNone())
        return;
    const auto* object = std::get_if<engine::Ref<engine::Object>>(&Values[0].Get());
    auto* transform = object ? dynamic_cast<engine::Transform*>(object->Get()) : nullptr;
    const std::optional<engine::Vector3> position = ToVector3(Values[1]);
    const auto* done = std::get_if<lua::LuaFunction>(&Values[2].Get());
    if (!transform || !position || !done) {
        engine::Log::Warning("{0}: expected a transform, a Vector3 and a function, not {1}, {2}, {3}",
                             get_gameObject().get_name(), Values[0].Describe(), Values[1].Describe(),
                             Values[2].Describe());
        return;
    }
    transform->SetLocalPosition(*position);
    // Called after the move, so the script finds the transform in place; this happens on each pass
    // with three usable values, even when the position has not changed.
    done->Call(true);
}

} // namespace qel
