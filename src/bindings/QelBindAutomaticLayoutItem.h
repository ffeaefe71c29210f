// Makes a container follow the size of this element: whenever the size watcher (AutomaticContent)
// on its own object reports a change, the container (AddTarget, or the parent's rectangle) takes
// this element's height plus AddAmount (Vertical), or its width plus AddAmount (Horizontal; with
// AddTarget only ever growing). Layout, when set, is switched off and on again a frame later so
// that it lays out with the new size. Its function (FunctionName) is fetched but not called. A
// component; main thread only.
#pragma once

#include "binding/QelBindFunction.h"
#include "bindings/AutomaticContentStyle.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/AutomaticContent.h"

namespace qel {

class QelBindAutomaticLayoutItem final : public QelBindFunction {
    QEL_CLASS(QelBindAutomaticLayoutItem, (QelBindFunction),
              (sizeFitter, parentRect, mRect, AddAmount, AddTarget, automaticContentStyle, Layout, Awake, OnEnable, OnDisable,
               UpdateView),
              (), ())
    QEL_HOTFIX_CLASS(QelBindAutomaticLayoutItem, void())

    QelBindAutomaticLayoutItem();

    engine::Ref<AutomaticContent> sizeFitter;
    engine::Ref<engine::RectTransform> parentRect;
    engine::Ref<engine::RectTransform> mRect;
    float AddAmount = 0;
    engine::Ref<engine::RectTransform> AddTarget;
    AutomaticContentStyle automaticContentStyle = AutomaticContentStyle::Vertical;
    engine::Ref<engine::LayoutGroup> Layout;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView() override;

private:
    engine::RectTransform* Container() const;
    void InstallHandler();
    void SizeChanged();
    void FitContainer(engine::RectTransform& container, const engine::Rect& own) const;
    static engine::Routine EnableNextFrame(engine::Ref<engine::LayoutGroup> layout);
};

} // namespace qel
