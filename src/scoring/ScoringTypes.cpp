/*
 * Registers the four scoring component classes with the type registry it is given; it keeps no
 * state of its own, so each call passes them all on again.
 */
#include "scoring/ScoringTypes.h"

#include "binding/QelItemRoot.h"
#include "engine/TypeRegistry.h"
#include "scoring/QelBindSetupSubmit.h"
#include "scoring/QelGetSetupCount.h"
#include "scoring/QelSetExamData.h"
#include "scoring/QelSetScoreData.h"

namespace qel {

void RegisterScoringTypes(engine::TypeRegistry& registry)
{
    registry.Register<QelBindSetupSubmit>();
    registry.Register<QelGetSetupCount>();
    registry.Register<QelSetExamData>();
    registry.Register<QelSetScoreData>();
}

} // namespace qel
