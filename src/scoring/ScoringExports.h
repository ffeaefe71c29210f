// Lists the scoring components for scripts (QelBindSetupSubmit, QelGetSetupCount, QelSetExamData,
// QelSetScoreData) in AutoCreateLuaConfig.module_luacall_cs_list, with their hot-patch slots in
// module_cs_hotfix_list. Environments read the lists when they are created, so the player lists
// these before the script host starts one. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListScoringClasses();

} // namespace qel
