/*
 * Reacts to size reports from the watcher beside it by resizing a container and making its layout
 * run again. The callback is installed on waking and on enabling and removed on disabling, so a
 * disabled item does not react. Each report looks up the container, fits it, then switches the
 * layout off and leaves a routine to switch it back on.
 */
#include "bindings/QelBindAutomaticLayoutItem.h"

namespace qel {

using Axis = engine::RectTransform::Axis;

QelBindAutomaticLayoutItem::QelBindAutomaticLayoutItem()
{
    QEL_HOTFIX_CTOR(void());
}

engine::RectTransform* QelBindAutomaticLayoutItem::Container() const
{
    if (engine::RectTransform* target = AddTarget.Get())
        return target;
    return dynamic_cast<engine::RectTransform*>(get_transform().get_parent());
}

void QelBindAutomaticLayoutItem::InstallHandler()
{
    // Assigning replaces the callback, so installing it from both Awake and OnEnable still gives
    // one reaction per report. It holds a Ref and not a bare this, because the watcher may outlive
    // this item.
    if (AutomaticContent* watcher = sizeFitter.Get())
        watcher->SizeChangeAct = [self = engine::Ref<QelBindAutomaticLayoutItem>(*this)] {
            if (QelBindAutomaticLayoutItem* item = self.Get())
                item->SizeChanged();
        };
}

void QelBindAutomaticLayoutItem::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Awake);
    QelBindFunction::Awake();
    sizeFitter = GetComponent<AutomaticContent>();
    parentRect = Container();
    mRect = dynamic_cast<engine::RectTransform*>(&get_transform());
    InstallHandler();
}

void QelBindAutomaticLayoutItem::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnEnable);
    InstallHandler();
}

void QelBindAutomaticLayoutItem::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnDisable);
    QelBindFunction::OnDisable();
    if (AutomaticContent* watcher = sizeFitter.Get())
        watcher->SizeChangeAct = nullptr;
}

void QelBindAutomaticLayoutItem::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelBindAutomaticLayoutItem::SizeChanged()
{
    if (!get_gameObject().get_activeInHierarchy())
        return;
    // Looked up again on each report, since the item may have a new parent or AddTarget since
    // Awake.
    parentRect = Container();
    engine::RectTransform* container = parentRect.Get();
    engine::RectTransform* own = mRect.Get();
    if (container && own)
        FitContainer(*container, own->get_rect());
    // The layout is refreshed even when no container or own rectangle was found to resize.
    engine::LayoutGroup* layout = Layout.Get();
    if (!layout)
        return;
    layout->set_enabled(false);
    StartRoutine(EnableNextFrame(Layout));
}

void QelBindAutomaticLayoutItem::FitContainer(engine::RectTransform& container, const engine::Rect& own) const
{
    if (automaticContentStyle == AutomaticContentStyle::Vertical) {
        container.SetSizeWithCurrentAnchors(Axis::Vertical, own.height + AddAmount);
        return;
    }
    const float width = own.width + AddAmount;
    // With an own width of 100 and AddAmount 20 the wanted width is 120. An AddTarget already 150
    // wide stays at 150, so one wide item is not undone by a narrower one, while a parent is set
    // to 120 either way.
    if (!AddTarget || container.get_rect().width < width)
        container.SetSizeWithCurrentAnchors(Axis::Horizontal, width);
}

// Static and given its own Ref, so the routine touches no member after the wait and skips a layout
// destroyed in the meantime.
engine::Routine QelBindAutomaticLayoutItem::EnableNextFrame(engine::Ref<engine::LayoutGroup> layout)
{
    co_await engine::NextFrame();
    if (engine::LayoutGroup* group = layout.Get())
        group->set_enabled(true);
}

} // namespace qel
