// Lists the media binding components that scripts may use, each with its hot-patch slots:
// QelBindAudioPlayer, QelBindAudioPlayControl, QelBindPlayMovie, QelBindPlayAnimation,
// QelBindPlayAnimatorFixed, QelBindPlayFixedAnimation and QelBindLoadingAnimation. The other
// media bindings (QelBindPlayAnimatorWithClipName, QelBindAnimatorPause) and the AudioElement
// record stay outside the script interface. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListMediaBindingClasses();

} // namespace qel
