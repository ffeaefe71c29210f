/*
 * Starts, drives and closes the script environments through static state. A start moves the
 * current environment to the replaced list, runs the entry chunk in a new one and takes Main from
 * its globals; later calls reach the scripts through that Main. Update ticks current and replaced
 * environments alike, and disposal closes them together.
 */
#include "script/LuaLoader.h"

#include <stdexcept>
#include <utility>

#include "script/EventManager.h"
#include "script/ProcessArguments.h"
#include "script/ScriptSandbox.h"
#include "script/ScriptExports.h"

namespace qel {
namespace {

constexpr const char* EntryChunk = "require('Main.lua')";

} // namespace

LuaLoader::LuaLoader()
{
    QEL_HOTFIX_CTOR(void());
}

void LuaLoader::StartLuaEnv()
{
    QEL_HOTFIX_STATIC(StartLuaEnv);
    if (!_scriptSource)
        throw std::logic_error("LuaLoader.StartLuaEnv: no script source is set (LuaLoader::SetScriptSource)");
    ListScriptClasses();
    // Read before the replacement, so a failure here leaves the running environment and Main in
    // place.
    const std::vector<std::string> args = ProcessArguments::Read();
    ReplaceEnvironment();
    // The loader holds its own copy of the source: a later SetScriptSource affects only
    // environments started after it.
    _luaEnv->AddLoader([source = _scriptSource](std::string_view name) { return source(std::string(name)); });
    _luaEnv->DoString(EntryChunk, "chunk");
    auto main = _luaEnv->Globals().Get<std::optional<lua::LuaTable>>("Main");
    if (!main)
        throw lua::LuaError("LuaLoader.StartLuaEnv: \"Main.lua\" ran but left no global table Main");
    _mainLua = std::make_shared<const IMain>(std::move(*main));
    const std::shared_ptr<const IMain> started = _mainLua;
    started->Init(args);
    // Set only after Init returns, so on a first start StartShowUI called from inside Init does
    // nothing.
    _isStarted = true;
    // GameModule is read after Init: if Init stores 3 through SetModule, Main receives 3.
    started->SetModule(GameModule);
}

void LuaLoader::StartShowUI()
{
    QEL_HOTFIX_STATIC(StartShowUI);
    if (const std::shared_ptr<const IMain> main = _mainLua; _isStarted && main) {
        if (OnMainStart)
            OnMainStart();
        main->Start();
    }
}

void LuaLoader::StartHotRenewal(const LuaCallback& callback)
{
    QEL_HOTFIX_STATIC(StartHotRenewal, callback);
    if (const std::shared_ptr<const IMain> main = _mainLua; _isStarted && main)
        main->StartHotRenewal(callback);
}

void LuaLoader::Restart()
{
    QEL_HOTFIX_STATIC(Restart);
    // Unlike StartShowUI, this asks only for a Main, not for a finished start.
    if (const std::shared_ptr<const IMain> main = _mainLua)
        main->Restart();
    else
        StartLuaEnv();
}

void LuaLoader::SetModule(int value)
{
    QEL_HOTFIX_STATIC(SetModule, value);
    GameModule = value;
}

lua::LuaEnv* LuaLoader::get_LuaEnv()
{
    QEL_HOTFIX_STATIC(get_LuaEnv);
    return _luaEnv.get();
}

std::shared_ptr<const IMain> LuaLoader::get_LuaMain()
{
    QEL_HOTFIX_STATIC(get_LuaMain);
    return _mainLua;
}

lua::LuaEnv* LuaLoader::EnvironmentOf(lua_State* L)
{
    // L may be a coroutine; the environments are known by their main state.
    lua_State* main = lua::LuaEnvCore::Of(L).state;
    if (_luaEnv && _luaEnv->State() == main)
        return _luaEnv.get();
    for (const auto& replaced : _replacedEnvs)
        if (replaced->State() == main)
            return replaced.get();
    return nullptr;
}

void LuaLoader::SetScriptSource(ScriptSource source)
{
    _scriptSource = std::move(source);
}

void LuaLoader::DisposeLuaEnv()
{
    // Without a current environment no event is raised, so a repeated disposal is silent.
    if (!_luaEnv)
        return;
    try {
        // Raised while the environments are still open, so handlers can still call into scripts.
        EventManager::ExecuteEvent("LuaEnvDispose");
    } catch (...) {
        CloseEnvironments();
        throw;
    }
    CloseEnvironments();
}

void LuaLoader::Update()
{
    if (_luaEnv)
        _luaEnv->Tick();
    for (const auto& replaced : _replacedEnvs)
        replaced->Tick();
}

void LuaLoader::OnDestroy()
{
    DisposeLuaEnv();
}

void LuaLoader::ReplaceEnvironment()
{
    // A start from inside a script of the current environment must not close it under that script.
    if (_luaEnv)
        _replacedEnvs.push_back(std::move(_luaEnv));
    _mainLua.reset();
    _luaEnv = std::make_unique<lua::LuaEnv>(&ScriptSandbox::OpenLibraries);
}

void LuaLoader::CloseEnvironments()
{
    // Main holds a reference into its environment, so it is dropped before that environment is
    // disposed.
    _mainLua.reset();
    // Moved to locals first: code that runs during a disposal already finds no current
    // environment.
    std::unique_ptr<lua::LuaEnv> current = std::move(_luaEnv);
    std::vector<std::unique_ptr<lua::LuaEnv>> replaced = std::move(_replacedEnvs);
    _replacedEnvs.clear();
    current->Dispose();
    for (const auto& env : replaced)
        env->Dispose();
}

} // namespace qel
