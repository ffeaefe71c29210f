/*
 * A ToggleLink carries the value and the Lua call, and reports each state to ShowState, which
 * repaints the parts. Hovering paints over those colours without storing anything, so leaving
 * reads the state back from the toggle itself.
 */
#include "bindings/QelBindUIEffectToggle.h"

#include "engine/Log.h"

namespace qel {
namespace {

void Paint(const engine::Ref<engine::Image>& part, const engine::Color& color)
{
    // An unassigned part is skipped, so each of the three parts is optional.
    if (engine::Image* image = part.Get())
        image->color = color;
}

void Paint(const engine::Ref<engine::Text>& part, const engine::Color& color)
{
    if (engine::Text* text = part.Get())
        text->color = color;
}

} // namespace

QelBindUIEffectToggle::QelBindUIEffectToggle()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindUIEffectToggle::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Start);
    QelBinding::Start();
    // The callback holds a reference instead of a bare this, so a call that comes after the
    // component is gone finds null and does nothing.
    _toggle.Connect(*this, EventFuncName, [self = engine::Ref<QelBindUIEffectToggle>(*this)](bool on) {
        if (QelBindUIEffectToggle* effect = self.Get())
            effect->ShowState(on);
    });
}

void QelBindUIEffectToggle::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    _toggle.Show(*this, Path);
}

void QelBindUIEffectToggle::DisposeHandling()
{
    QelBinding::DisposeHandling();
    _toggle.Release();
}

// This repaints every part without regard to hovering, so a change of state under the pointer
// replaces the highlight until the pointer enters again.
void QelBindUIEffectToggle::ShowState(bool on)
{
    Paint(SelfImage, on ? ToggledImageColor : NormalImageColor);
    Paint(Content, on ? ToggledContentColor : NormalContentColor);
    Paint(Icon, on ? ToggledIconColor : NormalIconColor);
}

void QelBindUIEffectToggle::OnPointerEnter(engine::PointerEventData& eventData)
{
    QEL_HOTFIX(OnPointerEnter, eventData);
    engine::Log::Info("进入");
    if (isImageHighlight)
        Paint(SelfImage, HightlightImageColor);
    if (isContentHighlight)
        Paint(Content, HighlightContentColor);
    if (isIconHighlight)
        Paint(Icon, HighlightIconColor);
}

void QelBindUIEffectToggle::OnPointerExit(engine::PointerEventData& eventData)
{
    QEL_HOTFIX(OnPointerExit, eventData);
    engine::Log::Info("退出");
    // Without a toggle there is no state to restore, and the highlight colours stay.
    if (engine::Toggle* toggle = _toggle.Toggle())
        ShowState(toggle->get_isOn());
}

} // namespace qel
