/*
 * Wraps filesystem, stream and camera calls as static operations, over a few private helpers for
 * splitting paths, creating folders and trimming. The folder operations recurse: CopyDirectory
 * sends its files through CopyFile and adds up the results, while DeleteDirectory empties a folder
 * before removing it. WriteFileString and ReadFileString are a pair, one adding the byte order
 * mark that the other strips. Only CopyLogFile keeps something between calls, the next index to
 * try.
 */
#include "util/Util.h"
#include "engine/TextTrim.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/Application.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "ui/LayerManager.h"

namespace fs = std::filesystem;
using namespace qel::engine;

namespace qel {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr const char* logIndexKey = "output_log_index";

// The folder part of a path given with "/" separators; empty when it has none.
std::string FolderOf(const std::string& path)
{
    // Only "/" counts as a separator: "a/b/c.txt" gives "a/b", and "c.txt" gives an empty string.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Creates the folder when missing; true when it was made.
bool CreateIfMissing(const std::string& folder)
{
    // The empty check comes first, so a bare file name passed to MakePath creates nothing.
    return !folder.empty() && !fs::exists(folder) && fs::create_directories(folder);
}

std::string Trimmed(std::string_view text)
{
    return std::string(engine::Trimmed(text));
}

} // namespace

void Util::SetFileReadOnly(const std::string& fileName, bool isReadOnly)
{
    QEL_HOTFIX_STATIC(SetFileReadOnly, fileName, isReadOnly);
    if (!fs::is_regular_file(fileName))
        return;
    constexpr auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // The two directions are not mirror images: read-only takes the write permission from owner,
    // group and others, but undoing it gives it back to the owner alone. On a POSIX system 0664
    // becomes 0444 and then 0644.
    fs::permissions(fileName, isReadOnly ? write : fs::perms::owner_write,
                    isReadOnly ? fs::perm_options::remove : fs::perm_options::add);
}

void Util::CopyLogFile(const std::string& path)
{
    QEL_HOTFIX_STATIC(CopyLogFile, path);
    const fs::path source = fs::path(Application::get_persistentDataPath()) / "output_log.txt";
    if (!fs::exists(source))
        return;
    auto& settings = Runtime::Current().Settings();
    int index = settings.GetInt(logIndexKey, 0);
    if (!fs::exists(path)) {
        Log::Warning("CopyLogFile:CreateDirectory->" + path);
        fs::create_directories(path);
    }
    auto copyAt = [&](int i) { return fmt::format("{0}/output_log_{1}", path, i); };
    // Two kinds of failure are kept apart: a taken name moves on to the next index without limit,
    // while other errors retry the same index and count towards CopyLogAttempts. With a stored
    // index of 3 and copies 3 and 4 present, the log goes to output_log_5 and 6 is stored.
    for (int otherFailures = 0;;) {
        std::error_code error;
        // Without an overwrite option an existing target is reported as file_exists, which the
        // search for a free index relies on.
        if (fs::copy_file(source, copyAt(index), fs::copy_options::none, error)) {
            settings.SetInt(logIndexKey, index + 1);
            return;
        }
        if (error == std::errc::file_exists) {
            // Wraps one short of the largest int, so that the index + 1 stored after a successful
            // copy cannot overflow. Copy 0 is removed to make room for the restart.
            if (index == std::numeric_limits<int>::max() - 1) {
                fs::remove(copyAt(0), error);
                index = 0;
            } else {
                ++index;
            }
            continue;
        }
        if (++otherFailures >= CopyLogAttempts) {
            Log::Error("CopyLogFile gave up after {} failed copies to {}: {}", otherFailures, copyAt(index),
                       error.message());
            return;
        }
    }
}

void Util::CopyTo(const std::string& fileName, const std::string& path)
{
    QEL_HOTFIX_STATIC(CopyTo, fileName, path);
    if (!fs::is_regular_file(fileName))
        return;
    if (!fs::exists(path)) {
        Log::Warning("CopyTo:CreateDirectory->" + path);
        fs::create_directories(path);
    }
    // The copy keeps the source's file name: "a/b.txt" copied to "out" becomes "out/b.txt",
    // replacing one already there.
    fs::copy_file(fileName, fs::path(path) / fs::path(fileName).filename(), fs::copy_options::overwrite_existing);
}

std::string Util::MakePath(const std::string& path, bool isDirectory)
{
    QEL_HOTFIX_STATIC(MakePath, path, isDirectory);
    // For "a/b/c.txt" this creates "a/b" when isDirectory is false, and a folder named "c.txt" as
    // well when it is true.
    CreateIfMissing(isDirectory ? path : FolderOf(path));
    return path;
}

void Util::WriteFileString(const std::string& filePath, const std::string& data)
{
    QEL_HOTFIX_STATIC(WriteFileString, filePath, data);
    MakePath(filePath, false);
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    out << byteOrderMark << data;
    // Flushed before the check, because buffered data that fails to reach the file would otherwise
    // go unnoticed until the destructor, which reports nothing.
    out.flush();
    if (!out)
        throw std::runtime_error("cannot write " + filePath);
}

std::optional<std::string> Util::ReadFileString(const std::string& filePath)
{
    QEL_HOTFIX_STATIC(ReadFileString, filePath);
    if (!fs::exists(filePath))
        return std::nullopt;
    std::ifstream in(filePath, std::ios::binary);
    std::stringstream text;
    // An empty file inserts no characters, which sets the fail bit on text, not on in. That bit is
    // not checked, so an empty file gives an empty string, while a missing one gives nullopt.
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read " + filePath);
    std::string_view view = text.view();
    // The mark is optional, so files written by other programs without it read the same way.
    if (view.starts_with(byteOrderMark))
        view.remove_prefix(byteOrderMark.size());
    // view points into text, which ends with this function, so an owned string is returned.
    // Because of the trimming, a write followed by a read need not give back identical text.
    return Trimmed(view);
}

float Util::Distance(const Vector3& v1, const Vector3& v2)
{
    QEL_HOTFIX_STATIC(Distance, v1, v2);
    return glm::length(v2 - v1);
}

Vector3 Util::WorldToScreenPos(float x, float y, float z)
{
    QEL_HOTFIX_STATIC(WorldToScreenPos, x, y, z);
    // Manager and camera are looked up on each call, so no camera is held on to across scene
    // changes.
    LayerManager* layers = LayerManager::get_Ins();
    if (!layers)
        throw std::runtime_error("WorldToScreenPos needs a LayerManager in the scene");
    Camera* camera = layers->UICamera.Get();
    if (!camera)
        throw std::runtime_error("WorldToScreenPos needs a UICamera on the LayerManager on '" +
                                 layers->get_gameObject().GetPath() + "'");
    return camera->WorldToScreenPoint({x, y, z});
}

GameObject& Util::CreateSceneObject(const GameObject& original)
{
    QEL_HOTFIX_STATIC(CreateSceneObject, original);
    return Instantiate(original);
}

Vector3 Util::WorldToScreenPoint(const Vector3& worldPos)
{
    QEL_HOTFIX_STATIC(WorldToScreenPoint, worldPos);
    Camera* camera = Camera::get_main();
    if (!camera)
        throw std::runtime_error("WorldToScreenPoint needs a main camera (a camera tagged \"MainCamera\")");
    Vector3 screen = camera->WorldToScreenPoint(worldPos);
    screen.z = 0;
    return screen;
}

bool Util::CopyFile(const std::string& source, const std::string& target)
{
    QEL_HOTFIX_STATIC(CopyFile, source, target);
    // Filesystem exceptions become an error line and false, which lets CopyDirectory go on with
    // the remaining files.
    try {
        const std::string folder = FolderOf(target);
        if (folder.empty()) {
            Log::Error("CopyFile: the target " + target + " names no folder");
            return false;
        }
        CreateIfMissing(folder);
        if (!fs::exists(source)) {
            Log::Error(fmt::format("source not exit! source:{0}", source));
            return false;
        }
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        return true;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return false;
    }
}

int Util::CopyDirectory(const std::string& source, const std::string& target)
{
    QEL_HOTFIX_STATIC(CopyDirectory, source, target);
    if (!fs::is_directory(source))
        return 0;
    try {
        CreateIfMissing(target);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return 0;
    }
    // Starts at 1 for this folder. A folder with two files and a subfolder holding one file gives
    // 1 + 2 + (1 + 1) = 5.
    int count = 1;
    for (const auto& entry : fs::directory_iterator(source)) {
        // A link to a folder is not followed: it could lead outside, or back into, the tree.
        if (entry.is_directory() && !entry.is_symlink()) {
            count += CopyDirectory(entry.path().string(), fmt::format("{0}/{1}", target, entry.path().filename().string()));
        } else {
            std::string to = target + "/" + entry.path().filename().string();
            // CopyFile finds the target's folder by its last "/", so backslashes are turned into
            // that first.
            std::replace(to.begin(), to.end(), '\\', '/');
            count += CopyFile(entry.path().string(), to) ? 1 : 0;
        }
    }
    return count;
}

int Util::DeleteDirectory(const std::string& path)
{
    QEL_HOTFIX_STATIC(DeleteDirectory, path);
    if (!fs::is_directory(path))
        return 0;
    int count = 0;
    // Subfolders are set aside and deleted once the listing is finished, so the recursion does not
    // run while this folder is still being read.
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(path)) {
        // A link to a folder is removed as a link; what it points at is left alone.
        if (entry.is_directory() && !entry.is_symlink()) {
            folders.push_back(entry.path());
            continue;
        }
        std::error_code error;
        if (fs::remove(entry.path(), error))
            ++count;
        else
            Log::Error("cannot delete " + entry.path().string() + ": " + error.message());
    }
    for (const auto& folder : folders)
        count += DeleteDirectory(folder.string());
    std::error_code error;
    // fs::remove takes a folder only when it is empty, so this has to come last. Anything left
    // behind above makes it fail, which is logged and does not throw.
    if (!fs::remove(path, error))
        Log::Error("cannot delete " + path + ": " + error.message());
    return count + 1;
}

bool Util::EquesBytes(const std::vector<std::uint8_t>& bts1, const std::vector<std::uint8_t>& bts2)
{
    QEL_HOTFIX_STATIC(EquesBytes, bts1, bts2);
    // Compares lengths as well as contents; two empty vectors are equal.
    return bts1 == bts2;
}

} // namespace qel
