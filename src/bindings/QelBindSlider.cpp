/*
 * Each pass picks a mode by the number of Paths, rewires the slider's listener and takes the
 * function again from the table. In section mode _lastValue and _sectionValue carry the state:
 * SectionChanged measures a move against them, corrects the slider and then reports the section.
 * The listener is off while section mode sets the slider itself, so its own corrections are not
 * taken for moves.
 */
#include "bindings/QelBindSlider.h"

#include <cmath>

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"
#include "binding/TableFunction.h"

namespace qel {

QelBindSlider::QelBindSlider()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSlider::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, Start);
    QelBindMultiple::Start();
    if (!_slider)
        _slider = GetComponent<engine::Slider>();
    if (!_slider)
        LogMissingPart(*this, "Slider");
}

void QelBindSlider::DisposeHandling()
{
    QelBindMultiple::DisposeHandling();
    // Listeners may still be on the slider after this, which is why they test IsValid() before
    // calling.
    _luaFunction.Release();
}

bool QelBindSlider::Present(std::size_t count) const
{
    // The length is tested first, so a list shorter than count is treated as absent instead of
    // being read past its end.
    if (Values.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (Values[i].IsNone())
            return false;
    return true;
}

void QelBindSlider::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    engine::Slider* slider = _slider.Get();
    if (!slider)
        return;
    const std::size_t paths = Paths.size();
    // If a needed value is missing, or the number of paths is another one, nothing is touched and
    // the earlier wiring stays.
    if (paths == 3 && Present(3))
        ShowSections(*slider);
    else if (paths == 2 && Present(2))
        ShowPlain(*slider);
    else if (paths == 1 && Present(1))
        slider->onValueChanged.RemoveAllListeners();
}

void QelBindSlider::ShowSections(engine::Slider& slider)
{
    const auto section = ToFloat(Values[0]);
    const auto sections = ToFloat(Values[2]);
    // Rejecting zero and below protects the division that gives _sectionValue; returning here also
    // leaves the previous listener in place.
    if (!section || !sections || *sections <= 0) {
        LogNotShown(*this, section ? Paths[2] : Paths[0], section ? Values[2] : Values[0],
                    section ? "a number of sections above 0" : "a number");
        return;
    }
    slider.onValueChanged.RemoveAllListeners();
    _luaFunction = FunctionOf(get_gameObject(), Paths[1], Values[1]);
    _sectionValue = 1 / *sections;
    // With 4 sections and section 1, _sectionValue is 0.25 and the slider goes to 0.25. No
    // listener is on yet, so the function does not hear of it.
    slider.set_value(*section * _sectionValue);
    _lastValue = slider.get_value();
    AddSectionListener(slider);
}

// The listener goes on before the value is set, so that a value changed by the table reaches the
// function as a learner's change does.
void QelBindSlider::ShowPlain(engine::Slider& slider)
{
    const auto value = ToFloat(Values[0]);
    if (!value) {
        LogNotShown(*this, Paths[0], Values[0], "a number");
        return;
    }
    slider.onValueChanged.RemoveAllListeners();
    _luaFunction = FunctionOf(get_gameObject(), Paths[1], Values[1]);
    // The listener holds a checked handle instead of the bare object, because the slider can
    // outlive this binding.
    slider.onValueChanged.AddListener([self = engine::Ref<QelBindSlider>(*this)](float v) {
        if (QelBindSlider* binding = self.Get(); binding && binding->_luaFunction.IsValid())
            binding->_luaFunction.Call(v);
    });
    slider.set_value(*value);
}

void QelBindSlider::AddSectionListener(engine::Slider& slider)
{
    slider.onValueChanged.AddListener([self = engine::Ref<QelBindSlider>(*this), target = engine::Ref<engine::Slider>(slider)](float v) {
        QelBindSlider* binding = self.Get();
        engine::Slider* changed = target.Get();
        if (binding && changed)
            binding->SectionChanged(*changed, v);
    });
}

void QelBindSlider::SectionChanged(engine::Slider& slider, float v)
{
    // The corrections below must not come back here.
    slider.onValueChanged.RemoveAllListeners();
    // Whole sections travelled: with 4 sections, from 0.75 down to 0.2 is 0.55 / 0.25, so 2, and
    // the slider lands on 0.25.
    float a = std::floor(std::fabs(v - _lastValue) / _sectionValue);
    // With 4 sections the middle is 0.375, so moving up from 0.25 to 0.8 counts as 1 section
    // instead of 2, and even 0.5 to 0.55 counts as 1.
    if (v > _lastValue && v >= (1 - _sectionValue) * 0.5f)
        a = 1;
    if (a <= 0) {
        slider.set_value(_lastValue);
        AddSectionListener(slider);
        return;
    }
    // The section before the move; from 0.25 with 4 sections it is 1, and one step up reports 2.
    float b = std::floor(_lastValue / _sectionValue);
    if (v >= _lastValue) {
        slider.set_value(_lastValue + _sectionValue * a);
        b += a;
    } else {
        slider.set_value(_lastValue - _sectionValue * a);
        b -= a;
    }
    // Read back from the slider, so the next move is measured from the value it really holds.
    _lastValue = slider.get_value();
    // The listener comes back even when the function fails.
    try {
        if (_luaFunction.IsValid())
            _luaFunction.Call(static_cast<int>(b));
    } catch (...) {
        AddSectionListener(slider);
        throw;
    }
    AddSectionListener(slider);
}

} // namespace qel
