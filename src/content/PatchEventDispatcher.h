// Builds the patch messages and sends each at once through the content hub. The failure and
// progress senders have the shapes of the package downloader's error and progress callbacks and
// are installed as those directly. Static; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "content/EPatchStates.h"

namespace qel {

class PatchEventDispatcher {
public:
    static void SendPatchStepsChangeMsg(EPatchStates currentStates);
    static void SendFoundUpdateFilesMsg(int totalCount, std::int64_t totalSizeBytes);
    static void SendDownloadProgressUpdateMsg(int totalDownloadCount, int currentDownloadCount,
                                              std::int64_t totalDownloadSizeBytes, std::int64_t currentDownloadSizeBytes);
    static void SendStaticVersionUpdateFailedMsg();
    static void SendPatchManifestUpdateFailedMsg();
    static void SendWebFileDownloadFailedMsg(const std::string& fileName, const std::string& error);
};

} // namespace qel
