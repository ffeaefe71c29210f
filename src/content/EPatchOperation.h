// What the patch runner can be asked to do next; each leads to one node of the patch machine
// (PatchUpdater::HandleOperation).
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class EPatchOperation { BeginDownloadWebFiles = 0, TryUpdateStaticVersion = 1, TryUpdatePatchManifest = 2, TryDownloadWebFiles = 3 };
BOOST_DESCRIBE_ENUM(EPatchOperation, BeginDownloadWebFiles, TryUpdateStaticVersion, TryUpdatePatchManifest, TryDownloadWebFiles)

} // namespace qel
