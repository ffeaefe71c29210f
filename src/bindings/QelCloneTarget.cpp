/*
 * Matches the number of shown children to the bound number, reusing the existing children first
 * and cloning only the shortfall.
 */
#include "bindings/QelCloneTarget.h"

#include "binding/BindConvert.h"
#include "bindings/CloneUnder.h"

namespace qel {

QelCloneTarget::QelCloneTarget()
{
    QEL_HOTFIX_CTOR(void());
}

void QelCloneTarget::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    const std::optional<std::int32_t> n = ToInt(Value());
    if (!Template || !n)
        return;
    engine::Transform& self = get_transform();
    const int count = self.get_childCount();
    for (int i = 0; i < count; ++i)
        self.GetChild(i).get_gameObject().SetActive(i < *n);
    // With 3 children and a value of 5, this runs for i of 3 and 4 and adds two copies.
    for (int i = count; i < *n; ++i)
        CloneUnder(*Template, self, std::nullopt, true);
}

} // namespace qel
