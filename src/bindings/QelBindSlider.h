// Connects a slider (its own unless set) to the bound table by the number of its Paths. Two paths,
// plain mode: [0] the value shown, [1] the function called with each new value. Three paths,
// section mode: [0] the current section, [1] the function, [2] the number of sections n; the
// slider then snaps to multiples of 1/n and the function gets the new section number whenever it
// moves by at least one section (a smaller move snaps back; a move up that passes the middle of
// the track, (1 - 1/n) / 2, goes one section). One path only removes the listeners it added. A
// component; main thread only.
#pragma once

#include "binding/QelBindMultiple.h"
#include "engine/ui/Slider.h"

namespace qel {

class QelBindSlider final : public QelBindMultiple {
    QEL_CLASS(QelBindSlider, (QelBindMultiple), (Start, UpdateView), (), (_slider, _sectionValue, _lastValue))
    QEL_HOTFIX_CLASS(QelBindSlider, void())

    QelBindSlider();

    void Start() override;
    void UpdateView() override;
    void DisposeHandling() override;

private:
    bool Present(std::size_t count) const;
    void ShowSections(engine::Slider& slider);
    void ShowPlain(engine::Slider& slider);
    void AddSectionListener(engine::Slider& slider);
    void SectionChanged(engine::Slider& slider, float v);

    engine::Ref<engine::Slider> _slider;
    lua::LuaFunction _luaFunction;
    float _sectionValue = -1;
    float _lastValue = -1;
};

} // namespace qel
