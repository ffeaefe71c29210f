/*
 * When the component wakes, it finds the Image on its own object, throws if there is none, and
 * sets the opacity from which the image takes hits.
 */
#include "ui/LrregularButton.h"

#include <stdexcept>

#include "engine/GameObject.h"

namespace qel {

LrregularButton::LrregularButton()
{
    QEL_HOTFIX_CTOR(void());
}

void LrregularButton::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    mImage = get_gameObject().GetComponent<engine::Image>();
    if (mImage == nullptr)
        throw std::runtime_error("LrregularButton on \"" + get_gameObject().GetPath() + "\": there is no Image on its object");
    mImage->alphaHitTestMinimumThreshold = AlphaThreshold;
}

} // namespace qel
