// File, folder and log-copy helpers and screen conversions that content scripts call. All
// static and stateless but for the persisted "output_log_index". Main thread. File operations
// report failure by their result and an error line; WriteFileString and ReadFileString throw.
// Every operation carries a hot-patch slot. Scripts reach the file operations through checks that
// keep them inside the data folder (ScriptFileArea, UtilExports); native callers are not checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Math.h"
#include "lua/HotfixSlot.h"

namespace qel::engine {
class GameObject;
}

namespace qel {

class Util {
    QEL_CLASS(Util, (),
              (SetFileReadOnly, CopyLogFile, CopyTo, MakePath, WriteFileString, ReadFileString, Distance,
               WorldToScreenPos, CreateSceneObject, WorldToScreenPoint, CopyFile, CopyDirectory, DeleteDirectory,
               EquesBytes),
              (), ())
    QEL_HOTFIX_CLASS(Util)

    // A copy that fails for another reason than an existing target is tried at most this often.
    static constexpr int CopyLogAttempts = 1000;

    static void SetFileReadOnly(const std::string& fileName, bool isReadOnly);
    // Copies "<data>/output_log.txt" to "<path>/output_log_<i>" with the first free index i from
    // the setting "output_log_index", and stores i + 1 there.
    static void CopyLogFile(const std::string& path);
    static void CopyTo(const std::string& fileName, const std::string& path);
    static std::string MakePath(const std::string& path, bool isDirectory);
    static void WriteFileString(const std::string& filePath, const std::string& data);
    static std::optional<std::string> ReadFileString(const std::string& filePath);
    static float Distance(const engine::Vector3& v1, const engine::Vector3& v2);
    // Through the layer manager's UI camera, depth kept; throws when there is no layer manager or
    // it has no UI camera.
    static engine::Vector3 WorldToScreenPos(float x, float y, float z);
    static engine::GameObject& CreateSceneObject(const engine::GameObject& original);
    // Through the main camera, with z set to 0; throws when there is no main camera.
    static engine::Vector3 WorldToScreenPoint(const engine::Vector3& worldPos);
    static bool CopyFile(const std::string& source, const std::string& target);
    // One per folder reached plus one per file copied; 0 when source does not exist.
    static int CopyDirectory(const std::string& source, const std::string& target);
    // One per folder deleted plus one per file deleted; 0 when path does not exist.
    static int DeleteDirectory(const std::string& path);
    static bool EquesBytes(const std::vector<std::uint8_t>& bts1, const std::vector<std::uint8_t>& bts2);
};

} // namespace qel
