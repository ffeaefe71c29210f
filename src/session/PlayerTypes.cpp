/*
 * Gathers the player's start-up registrations into two calls, each handing on to the subsystems'
 * own functions. RegisterPlayerTypes passes one registry through all of them, while the listing
 * calls take no argument. The two sets differ: the engine, script and launch types are only
 * registered here, and the util and net classes are only listed for scripts. A new subsystem
 * therefore needs a decision for each function.
 */
#include "session/PlayerTypes.h"

#include "binding/BindingExports.h"
#include "binding/BindingTypes.h"
#include "bindings/MediaBindingExports.h"
#include "bindings/MediaBindingTypes.h"
#include "bindings/PointerBindingExports.h"
#include "bindings/PointerBindingTypes.h"
#include "bindings/CameraBindingExports.h"
#include "bindings/CameraBindingTypes.h"
#include "bindings/MotionBindingExports.h"
#include "bindings/MotionBindingTypes.h"
#include "bindings/ControlBindingExports.h"
#include "bindings/ControlBindingTypes.h"
#include "bindings/VisualBindingExports.h"
#include "bindings/VisualBindingTypes.h"
#include "bindings/ProcedureBindingExports.h"
#include "bindings/ProcedureBindingTypes.h"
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
#include "scene/SceneExports.h"
#include "scene/SceneTypes.h"
#include "script/ScriptTypes.h"
#include "scoring/ScoringExports.h"
#include "scoring/ScoringTypes.h"
#include "ui/WidgetExports.h"
#include "ui/WidgetTypes.h"
#include "util/UtilExports.h"

namespace qel {

void RegisterPlayerTypes(engine::TypeRegistry& types)
{
    // A subsystem left out here leaves its component types unknown to scene and template files,
    // even if its classes are listed for scripts below.
    engine::RegisterEngineTypes(types);
    engine::RegisterUiTypes(types);
    engine::RegisterMediaTypes(types);
    RegisterScriptTypes(types);
    RegisterContentTypes(types);
    RegisterConfigTypes(types);
    RegisterLaunchTypes(types);
    RegisterWidgetTypes(types);
    RegisterBindingTypes(types);
    RegisterMediaBindingTypes(types);
    RegisterPointerBindingTypes(types);
    RegisterMotionBindingTypes(types);
    RegisterCameraBindingTypes(types);
    RegisterVisualBindingTypes(types);
    RegisterControlBindingTypes(types);
    RegisterProcedureBindingTypes(types);
    RegisterRecordsTypes(types);
    RegisterSceneTypes(types);
    RegisterScoringTypes(types);
}

void ListPlayerScriptClasses()
{
    // Listing is separate from registering: a subsystem whose types serve both scenes and scripts
    // needs its call in both functions, as the widgets and bindings have.
    ListWidgetClasses();
    ListBindingClasses();
    ListMediaBindingClasses();
    ListPointerBindingClasses();
    ListMotionBindingClasses();
    ListCameraBindingClasses();
    ListVisualBindingClasses();
    ListControlBindingClasses();
    ListProcedureBindingClasses();
    ListContentClasses();
    ListConfigClasses();
    ListUtilClasses();
    ListNetClasses();
    ListScoringClasses();
    ListRecordsClasses();
    ListSceneClasses();
}

} // namespace qel
