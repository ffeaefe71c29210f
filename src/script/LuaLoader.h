// The script host: owns the process's one Lua environment (in the content's sandbox,
// ScriptSandbox), loads the content's scripts through a script source (module name -> source
// text), starts the content's `Main` and calls it at the fixed points of the start-up. All state
// is static, so the environment outlives any one component; the component ticks the environment
// every frame and disposes of it when destroyed, raising "LuaEnvDispose" first so that native
// holders of script references can let them go. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "lua/HotfixSlot.h"
#include "lua/LuaEnv.h"
#include "script/IMain.h"
#include "script/LuaEnvValue.h"
#include "script/LuaCallbacks.h"

namespace qel {

class LuaLoader : public engine::Component {
    QEL_CLASS(LuaLoader, (engine::Component),
              (GameModule, StartLuaEnv, StartShowUI, StartHotRenewal, Restart, SetModule, get_LuaEnv, get_LuaMain), (),
              ())
    QEL_HOTFIX_CLASS(LuaLoader, void())

    // Reads a module by the name written in `require` ("Main.lua"); nothing when it is not there.
    using ScriptSource = std::function<std::optional<std::string>(const std::string& moduleName)>;

    // The module number of the launch, handed to Main at start.
    static inline int GameModule = 0;

    LuaLoader();

    // Creates a fresh environment (keeping a previous one alive, undisposed, until disposal),
    // requires "Main.lua", then calls Main:Init(args) and Main:SetModule(GameModule). A script
    // error or a missing Main ends it with that error; Main then stays empty.
    static void StartLuaEnv();
    // Main:Start() once started with a Main; otherwise nothing.
    static void StartShowUI();
    // Called just before Main:Start(), to time the start-up (the player's --profile). None by default.
    static inline std::function<void()> OnMainStart;
    // Main:StartHotRenewal(callback) once started with a Main; otherwise nothing.
    static void StartHotRenewal(const LuaCallback& callback);
    // Main:Restart() when there is a Main; otherwise StartLuaEnv().
    static void Restart();
    // Stores GameModule; a started environment does not see the change.
    static void SetModule(int value);

    // The environment, null before the start and after disposal. Scripts read its global table.
    static lua::LuaEnv* get_LuaEnv();
    // Main, null when there is none. Scripts read its table.
    static std::shared_ptr<const IMain> get_LuaMain();
    // The environment L belongs to among the current and the replaced ones; null when none.
    static lua::LuaEnv* EnvironmentOf(lua_State* L);
    // Where scripts come from: the content package's script reader in the player.
    static void SetScriptSource(ScriptSource source);

    // Raises "LuaEnvDispose", then drops Main and disposes of every environment. Also when a
    // handler fails: the environments are disposed and the failure goes on to the caller.
    static void DisposeLuaEnv();

    void Update() override;
    void OnDestroy() override;

private:
    friend class SessionState;
    static void ReplaceEnvironment();
    static void CloseEnvironments();

    static inline ScriptSource _scriptSource;
    static inline std::unique_ptr<lua::LuaEnv> _luaEnv;
    // Environments replaced by a later start: scripts of theirs may still be running or referenced.
    static inline std::vector<std::unique_ptr<lua::LuaEnv>> _replacedEnvs;
    static inline bool _isStarted = false;
    // Shared, so that a call into Main survives Main being replaced from inside that call.
    static inline std::shared_ptr<const IMain> _mainLua;
};

} // namespace qel
