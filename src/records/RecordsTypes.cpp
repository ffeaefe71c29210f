#include "records/RecordsTypes.h"

#include "engine/TypeRegistry.h"
#include "records/GetRecord.h"
#include "records/PostRecord.h"
#include "records/PutRecord.h"

namespace qel {

void RegisterRecordsTypes(engine::TypeRegistry& registry)
{
    registry.Register<Webrequest>();
    registry.Register<GetRecord>();
    registry.Register<PostRecord>();
    registry.Register<PutRecord>();
}

} // namespace qel
