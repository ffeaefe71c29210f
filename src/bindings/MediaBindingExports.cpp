/*
 * Adds the script-visible media bindings to the script configuration. A static local's initializer
 * holds the list, so it runs on the first call and is skipped afterwards.
 */
#include "bindings/MediaBindingExports.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindAudioPlayControl.h"
#include "bindings/QelBindAudioPlayer.h"
#include "bindings/QelBindLoadingAnimation.h"
#include "bindings/QelBindPlayAnimation.h"
#include "bindings/QelBindPlayAnimatorFixed.h"
#include "bindings/QelBindPlayFixedAnimation.h"
#include "bindings/QelBindPlayMovie.h"
#include "engine/ui/Canvas.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListMediaBindingClasses()
{
    // Only the fact that initialization has finished matters, not the value true; a throw part-way
    // leaves it unfinished, and the next call starts the list again.
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        // A class added here becomes visible to scripts only; for scenes and templates to name it,
        // RegisterMediaBindingTypes needs a line too.
        AutoCreateLuaConfig::AddPatchable<QelBindAudioPlayer>();
        AutoCreateLuaConfig::AddPatchable<QelBindAudioPlayControl>();
        AutoCreateLuaConfig::AddPatchable<QelBindPlayAnimation>();
        AutoCreateLuaConfig::AddPatchable<QelBindPlayAnimatorFixed>();
        AutoCreateLuaConfig::AddPatchable<QelBindPlayFixedAnimation>();
        AutoCreateLuaConfig::AddPatchable<QelBindPlayMovie>();
        AutoCreateLuaConfig::AddPatchable<QelBindLoadingAnimation>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
