// Where content scripts may touch files: inside the data folder, which holds the content cache
// ("<data-dir>/Packages"), the log and its copies. The script side of the file helpers checks
// every path here before the native operation runs; native callers are not checked. A path is
// judged by where it really leads: relative to the working directory, with "." and ".." resolved
// and every symbolic link of its existing part followed. Main thread.
#pragma once

#include <filesystem>
#include <string>

namespace qel {

class ScriptFileArea {
public:
    // Returns path unchanged when it leads inside the data folder (or is the folder itself);
    // throws ScriptPathError naming the operation (as scripts call it: "Util.CopyTo") and the
    // path otherwise.
    [[nodiscard]] static const std::string& Checked(const std::string& operation, const std::string& path);

    // Where path really leads, as a native file operation would reach it.
    [[nodiscard]] static std::filesystem::path Resolved(const std::string& path);
};

} // namespace qel
