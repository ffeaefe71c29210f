/*
 * Enters the component classes in the registry one by one. A new component that scenes should name
 * needs its own line here; Webrequest's declaration arrives through the headers of its derived
 * classes.
 */
#include "records/RecordsTypes.h"

#include "engine/TypeRegistry.h"
#include "records/CommandLineHttpController.h"
#include "records/DownloadCanvas.h"
#include "records/GetRecord.h"
#include "records/HttpController.h"
#include "records/PostRecord.h"
#include "records/PutRecord.h"
#include "records/WarningCanvas.h"

namespace qel {

void RegisterRecordsTypes(engine::TypeRegistry& registry)
{
    registry.Register<Webrequest>();
    registry.Register<GetRecord>();
    registry.Register<PostRecord>();
    registry.Register<PutRecord>();
    registry.Register<HttpController>();
    registry.Register<CommandLineHttpController>();
    registry.Register<WarningCanvas>();
    registry.Register<DownloadCanvas>();
}

} // namespace qel
