/*
 * Lists the folder tree once into a sorted set of relative paths, which Contains then searches.
 */
#include "content/ShippedContent.h"

namespace qel {

namespace fs = std::filesystem;

ShippedContent::ShippedContent(fs::path root) : root_(std::move(root))
{
    // With an error code, a missing folder leaves the set empty instead of throwing.
    std::error_code error;
    if (!fs::is_directory(root_, error))
        return;
    for (auto it = fs::recursive_directory_iterator(root_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // generic_string writes "/" on every platform, matching the form Contains expects.
        if (it->is_regular_file(error))
            files_.insert(fs::relative(it->path(), root_).generic_string());
    }
}

bool ShippedContent::Contains(std::string_view relativePath) const
{
    return files_.find(relativePath) != files_.end();
}

} // namespace qel
