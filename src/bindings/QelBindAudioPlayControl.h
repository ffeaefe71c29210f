// Plays a sound of an audio player binding from a field: with CheckType String, each pass raises
// the one-text event named by text(value), with that name as its argument, which the audio player
// listening for it answers. Other check types only log "Other". A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"

namespace qel {

class QelBindAudioPlayControl : public QelBindBoolen {
    QEL_CLASS(QelBindAudioPlayControl, (QelBindBoolen), (UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindAudioPlayControl, void())

    QelBindAudioPlayControl();

    void UpdateView() override;
};

} // namespace qel
