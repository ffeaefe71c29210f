// The steps of the main package's patch update, as the state messages name them.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class EPatchStates { UpdateStaticVersion = 0, UpdateManifest = 1, CreateDownloader = 2, DownloadWebFiles = 3, PatchDone = 4 };
BOOST_DESCRIBE_ENUM(EPatchStates, UpdateStaticVersion, UpdateManifest, CreateDownloader, DownloadWebFiles, PatchDone)

} // namespace qel
