/*
 * Checks the sampled input once a frame, through a frame system held from construction to
 * destruction. The first close stores its frame, runs the callback and raises the event; after
 * that, frames are only counted towards the fallback quit.
 */
#include "app/ForcedEndOnClose.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "launch/SessionEnd.h"
#include "script/EventManager.h"

namespace qel {

using namespace qel::engine;

ForcedEndOnClose::ForcedEndOnClose(Runtime& runtime, std::function<void()> onClose)
    : runtime_(runtime), onClose_(std::move(onClose))
{
    // Right after the input is sampled, before the UI sees it.
    system_ = runtime_.AddFrameSystem(Input::FrameOrder + 1, [this] { Check(); });
}

ForcedEndOnClose::~ForcedEndOnClose()
{
    // The system's lambda holds this object's address, so it must not stay registered once the
    // object is gone.
    runtime_.RemoveFrameSystem(system_);
}

void ForcedEndOnClose::Check()
{
    const std::int64_t frame = Time::get_frameCount();
    if (closedAt_) {
        if (frame - *closedAt_ >= MaxFrames) {
            Log::Error("The window was closed {} frames ago and the session has not ended; quitting as a forced end",
                       MaxFrames);
            runtime_.Quit(SessionEnd::ForcedEnd);
        }
        return;
    }
    if (!Input::Current().windowClosed)
        return;
    // Stored before the calls below, so that the close is announced only once.
    closedAt_ = frame;
    Log::Info("The window was closed at frame {}: the session ends as forced (OnForceQuit)", frame);
    if (onClose_)
        onClose_();
    EventManager::ExecuteEvent("OnForceQuit");
}

} // namespace qel
