#include "script/ScriptFileArea.h"

#include <algorithm>
#include <iterator>

#include "engine/Application.h"
#include "script/ScriptPathError.h"

namespace fs = std::filesystem;

namespace qel {
namespace {

bool IsWithin(const fs::path& path, const fs::path& folder)
{
    auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // A trailing separator of the folder shows as one empty last element.
    return folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

} // namespace

fs::path ScriptFileArea::Resolved(const std::string& path)
{
    // Lexical ".." only after the existing part is resolved: "link/.." must leave the link's target.
    return fs::weakly_canonical(fs::absolute(path));
}

const std::string& ScriptFileArea::Checked(const std::string& operation, const std::string& path)
{
    const std::string dataFolder = engine::Application::get_persistentDataPath();
    const fs::path resolved = Resolved(path);
    if (dataFolder.empty() || !IsWithin(resolved, Resolved(dataFolder)))
        throw ScriptPathError(operation, path, resolved.string(), dataFolder);
    return path;
}

} // namespace qel
