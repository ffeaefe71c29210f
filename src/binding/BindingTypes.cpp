/*
 * Enters the binding core's component types in the registry it is given and keeps no state of its
 * own. QelBindBoolen and QelBindFunction, whose constructors are protected, are not among them.
 */
#include "binding/BindingTypes.h"

#include "binding/QelBindGrid.h"
#include "binding/QelBindItemList.h"
#include "binding/QelBindMultiple.h"
#include "binding/QelBindingTable.h"
#include "binding/QelItemRoot.h"
#include "binding/QelSceneRoot.h"
#include "engine/TypeRegistry.h"

namespace qel {

void RegisterBindingTypes(engine::TypeRegistry& registry)
{
    registry.Register<QelBindingRoot>();
    registry.Register<QelItemRoot>();
    registry.Register<QelSceneRoot>();
    registry.Register<QelBindingTable>();
    registry.Register<QelBindMultiple>();
    registry.Register<QelBindItemList>();
    registry.Register<QelItemPool>();
    registry.Register<QelBindGrid>();
}

} // namespace qel
