#include "session/PlayerTypes.h"

#include "binding/BindingExports.h"
#include "binding/BindingTypes.h"
#include "config/ConfigExports.h"
#include "config/ConfigTypes.h"
#include "content/ContentExports.h"
#include "content/ContentTypes.h"
#include "engine/EngineTypes.h"
#include "engine/media/MediaTypes.h"
#include "engine/ui/UiTypes.h"
#include "launch/LaunchTypes.h"
#include "net/NetExports.h"
#include "records/RecordsExports.h"
#include "records/RecordsTypes.h"
#include "script/ScriptTypes.h"
#include "scoring/ScoringExports.h"
#include "scoring/ScoringTypes.h"
#include "ui/WidgetExports.h"
#include "ui/WidgetTypes.h"
#include "util/UtilExports.h"

namespace qel {

void RegisterPlayerTypes(engine::TypeRegistry& types)
{
    engine::RegisterEngineTypes(types);
    engine::RegisterUiTypes(types);
    engine::RegisterMediaTypes(types);
    RegisterScriptTypes(types);
    RegisterContentTypes(types);
    RegisterConfigTypes(types);
    RegisterLaunchTypes(types);
    RegisterWidgetTypes(types);
    RegisterBindingTypes(types);
    RegisterRecordsTypes(types);
    RegisterScoringTypes(types);
}

void ListPlayerScriptClasses()
{
    ListWidgetClasses();
    ListBindingClasses();
    ListContentClasses();
    ListConfigClasses();
    ListUtilClasses();
    ListNetClasses();
    ListScoringClasses();
    ListRecordsClasses();
}

} // namespace qel
