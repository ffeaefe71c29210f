#include "content/HotService.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "script/EventManager.h"

namespace qel {

engine::Task<void> HotService::ShowTips(std::string des, float time)
{
    TipsText().text = std::move(des);
    if (time == 0)
        co_return;
    // The service may be gone when the time is up; its tip went with it.
    const engine::Ref<HotService> self(*this);
    co_await engine::Delay(time);
    if (self != nullptr)
        self->TipsText().text.clear();
}

void HotService::SetTipsVis(bool vis)
{
    TipsText().get_gameObject().SetActive(vis);
}

void HotService::ShowTipsHandler(std::string des)
{
    // Completes at once; Result hands a failure on to the raiser.
    ShowTips(std::move(des), 0).Result();
}

void HotService::Start()
{
    EventManager::RegisterEvent(ShowTipsEvent, Handler(*this, &HotService::ShowTipsHandler));
}

void HotService::OnDestroy()
{
    EventManager::UnRegisterEvent(ShowTipsEvent, Handler(*this, &HotService::ShowTipsHandler));
}

engine::Text& HotService::TipsText() const
{
    if (Tips == nullptr)
        throw std::logic_error(
            fmt::format("HotService on \"{}\": Tips names no text element", get_gameObject().GetPath()));
    return *Tips.Get();
}

} // namespace qel
