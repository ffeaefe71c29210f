/*
 * Init has to run first: it stores the rect transform and, when given names, the starting height
 * that SetContentSize builds on.
 */
#include "ui/FloatPanel.h"

#include <stdexcept>

#include "engine/GameObject.h"

namespace qel {

FloatPanel::FloatPanel()
{
    QEL_HOTFIX_CTOR(void());
}

void FloatPanel::Create()
{
    QEL_HOTFIX_OVERRIDE(UIPanel, Create);
}

void FloatPanel::Init(std::vector<std::string> textNameList)
{
    QEL_HOTFIX(Init, textNameList);
    selfRect = dynamic_cast<engine::RectTransform*>(&get_transform());
    // The height is measured only once, because measuring after SetContentSize would count text
    // heights into the base.
    if (textNameList.empty() || !_textArr.empty())
        return;
    if (!selfRect)
        throw std::logic_error("FloatPanel.Init: panel " + get_gameObject().get_name() + " has no RectTransform");
    _textArr.assign(textNameList.size(), nullptr);
    defHeight = selfRect->get_rect().height;
}

void FloatPanel::SetContentSize()
{
    QEL_HOTFIX(SetContentSize);
    if (_textArr.empty() || !selfRect)
        return;
    float height = 0;
    for (const auto& text : _textArr)
        if (text)
            height += text->get_preferredHeight();
    // The width is kept; when no entry holds a text the sum is 0 and defHeight alone remains.
    selfRect->sizeDelta = {selfRect->sizeDelta.x, height + defHeight};
}

void FloatPanel::SetPosition(float x, float y)
{
    QEL_HOTFIX(SetPosition, x, y);
    // An Init without names is enough here, since it stores selfRect before returning.
    if (!selfRect)
        throw std::logic_error("FloatPanel.SetPosition: panel " + get_gameObject().get_name() + " has not been given Init");
    selfRect->anchoredPosition = {x, y};
}

} // namespace qel
