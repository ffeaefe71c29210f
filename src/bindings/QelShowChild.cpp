/*
 * Gathers the valid indexes of the bound list, then sets every child's state in one pass, so the
 * order and duplicates in the list make no difference.
 */
#include "bindings/QelShowChild.h"

#include <algorithm>

#include "binding/BindConvert.h"
#include "binding/LuaReferences.h"

namespace qel {

QelShowChild::QelShowChild()
{
    QEL_HOTFIX_CTOR(void());
}

void QelShowChild::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    const auto* list = std::get_if<lua::LuaTable>(&Value().Get());
    if (!list)
        return;
    engine::Transform& self = get_transform();
    const int count = self.get_childCount();
    _showList.clear();
    const std::size_t length = ArrayLength(*list);
    // List positions start at 1 while the child indexes stored in them start at 0: with 3
    // children, {0, 2, 5} keeps 0 and 2, which shows the first and third child.
    for (std::size_t k = 1; k <= length; ++k) {
        const std::optional<std::int32_t> index = ToInt(ArrayItem(*list, k));
        if (index && *index >= 0 && *index < count)
            _showList.push_back(*index);
    }
    for (int i = 0; i < count; ++i)
        self.GetChild(i).get_gameObject().SetActive(std::ranges::find(_showList, i) != _showList.end());
}

} // namespace qel
