/*
 * Moves the object to the pointer in two halves: UpdateView only turns the bound value into
 * _isFollow, and Update does the moving each frame while that flag is set.
 */
#include "bindings/QelBindFollowMouseWoldPosition.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"
#include "engine/ui/Input.h"

namespace qel {

QelBindFollowMouseWoldPosition::QelBindFollowMouseWoldPosition()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindFollowMouseWoldPosition::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    if (Values.size() != 1 || Values[0].IsNone())
        return;
    if (const std::optional<bool> follow = ToBool(Values[0]))
        _isFollow = *follow;
}

void QelBindFollowMouseWoldPosition::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Update);
    if (!_isFollow)
        return;
    if (!Camera) {
        engine::Log::Error("{0}: QelBindFollowMouseWoldPosition has no Camera to follow the pointer through",
                           get_gameObject().GetPath());
        // Stops following, so the error appears once per pass that reads true, not every frame.
        _isFollow = false;
        return;
    }
    const engine::Vector3 pointer = engine::Input::get_mousePosition();
    // An object at z 5 seen by a camera at z -10 gives depth 15.
    const float depth = get_transform().get_position().z - Camera->get_transform().get_position().z;
    get_transform().set_position(Camera->ScreenToWorldPoint({pointer.x, pointer.y, depth}));
}

} // namespace qel
