/*
 * Registers Util and RawImageHelper with the Lua configuration as patchable classes. Nine Util
 * functions are registered through wrappers that pass each path argument to
 * ScriptFileArea::Checked and hand the result to the Util function of the same name, so a script's
 * call and a native call meet in the same code. ListUtilClasses does the registration, once per
 * process.
 */
#include "util/UtilExports.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "lua/LuaConfig.h"
#include "util/RawImageHelper.h"
#include "script/ScriptFileArea.h"
#include "util/Util.h"

namespace qel {
namespace {

// The file helpers as scripts call them: every path is checked first, then the operation (with
// its hot-patch slot) runs as for native callers.
struct ScriptFiles {
    // Prefixes the operation for the check, so "CopyTo" is passed on as "Util.CopyTo". It returns
    // a reference, which the wrappers use up within the same call expression.
    static const std::string& In(const char* operation, const std::string& path)
    {
        return ScriptFileArea::Checked(fmt::format("Util.{}", operation), path);
    }

    static void SetFileReadOnly(const std::string& fileName, bool isReadOnly)
    {
        Util::SetFileReadOnly(In("SetFileReadOnly", fileName), isReadOnly);
    }
    static void CopyLogFile(const std::string& path) { Util::CopyLogFile(In("CopyLogFile", path)); }
    static void CopyTo(const std::string& fileName, const std::string& path)
    {
        // The language does not fix which of the two arguments is evaluated first, so neither
        // check may rely on the other having run.
        Util::CopyTo(In("CopyTo", fileName), In("CopyTo", path));
    }
    static std::string MakePath(const std::string& path, bool isDirectory)
    {
        return Util::MakePath(In("MakePath", path), isDirectory);
    }
    static void WriteFileString(const std::string& filePath, const std::string& data)
    {
        Util::WriteFileString(In("WriteFileString", filePath), data);
    }
    static std::optional<std::string> ReadFileString(const std::string& filePath)
    {
        return Util::ReadFileString(In("ReadFileString", filePath));
    }
    static bool CopyFile(const std::string& source, const std::string& target)
    {
        return Util::CopyFile(In("CopyFile", source), In("CopyFile", target));
    }
    static int CopyDirectory(const std::string& source, const std::string& target)
    {
        return Util::CopyDirectory(In("CopyDirectory", source), In("CopyDirectory", target));
    }
    static int DeleteDirectory(const std::string& path) { return Util::DeleteDirectory(In("DeleteDirectory", path)); }
};

} // namespace

void ListUtilClasses()
{
    // The initialiser of a function-local static runs once, even when first calls race, so calling
    // the function again registers nothing twice.
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::AddPatchable<Util>()
            .Static<&ScriptFiles::SetFileReadOnly>("SetFileReadOnly")
            .Static<&ScriptFiles::CopyLogFile>("CopyLogFile")
            .Static<&ScriptFiles::CopyTo>("CopyTo")
            .Static<&ScriptFiles::MakePath>("MakePath")
            .Static<&ScriptFiles::WriteFileString>("WriteFileString")
            .Static<&ScriptFiles::ReadFileString>("ReadFileString")
            .Static<&ScriptFiles::CopyFile>("CopyFile")
            .Static<&ScriptFiles::CopyDirectory>("CopyDirectory")
            .Static<&ScriptFiles::DeleteDirectory>("DeleteDirectory");
        lua::AutoCreateLuaConfig::AddPatchable<RawImageHelper>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
