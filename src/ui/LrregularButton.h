// Makes the image on its object take pointer hits only where its sprite is at least half opaque,
// so that an irregularly shaped button reacts on its shape, not its rectangle. A component beside
// the image; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "lua/HotfixSlot.h"

namespace qel {

class LrregularButton : public engine::Component {
    QEL_CLASS(LrregularButton, (engine::Component), (mImage, Awake), (), ())
    QEL_HOTFIX_CLASS(LrregularButton, void())

    static constexpr float AlphaThreshold = 0.5f;

    LrregularButton();

    engine::Ref<engine::Image> mImage;

    // Throws naming the object when it has no image.
    void Awake() override;
};

} // namespace qel
