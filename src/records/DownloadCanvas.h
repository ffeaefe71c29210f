// The installer download display: a label with the share downloaded and a ring that grows,
// shrinks and turns while the canvas is shown (with an optional gradient turned along). It
// subscribes to the session controller's OnDownLoadAction in Init and leaves it when its object
// is switched off. A component of the main scene; main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/ui/Canvas.h" // complete for scripts: the ring's graphic base hands out its canvas
#include "engine/ui/Text.h"
#include "lua/HotfixSlot.h"
#include "ui/Annulus.h"
#include "ui/UIGradient.h"

namespace qel {

class DownloadCanvas : public engine::Component {
    QEL_CLASS(DownloadCanvas, (engine::Component),
              (AnnulusScirpt, LengthSpeed, RotateSpeed, lengthSpeed, GraditentScript, IsAnimate, txt_Process, Init,
               OnDownLoad, Update, OnDisable),
              (), ())
    QEL_HOTFIX_CLASS(DownloadCanvas, void())

    engine::Ref<Annulus> AnnulusScirpt;
    // Hundredths of the fill per second by which the ring grows or shrinks.
    float LengthSpeed = 20;
    // Degrees per second by which the ring turns.
    float RotateSpeed = 180;
    // The working copy of LengthSpeed, reversed at the ends of the ring's range.
    float lengthSpeed = 0;
    engine::Ref<UIGradient> GraditentScript;
    bool IsAnimate = true;
    engine::Ref<engine::Text> txt_Process;

    DownloadCanvas();

    // Subscribes OnDownLoad to the current controller's progress; throws RecordsError when there
    // is no controller.
    void Init();
    // Switches the canvas on and shows process (0 to 1) as a whole percentage.
    void OnDownLoad(float process);

    void Update() override;
    void OnDisable() override;

private:
    std::optional<std::uint64_t> subscription_;
};

} // namespace qel
