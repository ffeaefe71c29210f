/*
 * Each pass shifts the menu entries along a row of fixed places so that the chosen one lands in
 * the slot CenterIndex, and shows the "Image" child of that entry alone.
 */
#include "bindings/QelBindUpdateMenu.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"

namespace qel {

QelBindUpdateMenu::QelBindUpdateMenu()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindUpdateMenu::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    const std::optional<std::int32_t> index = ToInt(Value());
    if (!index)
        return;
    for (std::size_t i = 0; i < AllMenu.size(); ++i) {
        engine::Transform* entry = AllMenu[i].Get();
        if (!entry)
            continue;
        // The index counts from 1 and i from 0, hence the + 1. With CenterIndex 2 and index 3,
        // entry 2 gets slot 2 and entry 0 slot 0. The 64-bit sum can't overflow for extreme
        // indices.
        const std::int64_t slot = std::int64_t{CenterIndex} + static_cast<std::int64_t>(i) - *index + 1;
        engine::Transform* place = slot >= 0 && slot < static_cast<std::int64_t>(AllMenuPos.size())
                                       ? AllMenuPos[static_cast<std::size_t>(slot)].Get()
                                       : nullptr;
        if (place)
            entry->localPosition = place->localPosition;
        else
            engine::Log::Warning("{}: menu index {} puts entry {} in slot {}, which AllMenuPos does not have; the entry stays",
                                 get_gameObject().get_name(), *index, i, slot);
        // This also runs for entries that found no place; an index outside the menu hides every
        // image.
        if (engine::Transform* image = entry->Find("Image"))
            image->get_gameObject().SetActive(static_cast<std::int64_t>(i) + 1 == *index);
    }
}

} // namespace qel
