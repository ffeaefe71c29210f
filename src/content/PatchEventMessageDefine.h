// The six messages of the patch update, sent through the content hub by PatchEventDispatcher
// and handled by PatchUpdater. Plain data with public fields; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "content/EPatchStates.h"
#include "content/IEventMessage.h"

namespace qel {

// Groups the patch messages as nested structs, each deriving from IEventMessage and naming itself
// through TypeName. PatchEventDispatcher makes one, fills its fields and sends it. Since the hub
// keys on the runtime type, messages with equal or no fields stay distinct.
struct PatchEventMessageDefine {
    struct PatchStatesChange final : IEventMessage {
        static constexpr std::string_view TypeName = "PatchStatesChange";
        EPatchStates CurrentStates = EPatchStates::UpdateStaticVersion;
    };
    struct FoundUpdateFiles final : IEventMessage {
        static constexpr std::string_view TypeName = "FoundUpdateFiles";
        int TotalCount = 0;
        std::int64_t TotalSizeBytes = 0;
    };
    // Progress as currents against totals, in files and in bytes: 3 of 10 files is
    // CurrentDownloadCount 3, TotalDownloadCount 10. Byte sums are 64-bit, as they may pass the 2
    // GiB an int holds.
    struct DownloadProgressUpdate final : IEventMessage {
        static constexpr std::string_view TypeName = "DownloadProgressUpdate";
        int TotalDownloadCount = 0;
        int CurrentDownloadCount = 0;
        std::int64_t TotalDownloadSizeBytes = 0;
        std::int64_t CurrentDownloadSizeBytes = 0;
    };
    struct StaticVersionUpdateFailed final : IEventMessage {
        static constexpr std::string_view TypeName = "StaticVersionUpdateFailed";
    };
    struct PatchManifestUpdateFailed final : IEventMessage {
        static constexpr std::string_view TypeName = "PatchManifestUpdateFailed";
    };
    // Owns its strings, so a handler reads them independently of the downloader's own.
    struct WebFileDownloadFailed final : IEventMessage {
        static constexpr std::string_view TypeName = "WebFileDownloadFailed";
        std::string FileName;
        std::string Error;
    };
};

} // namespace qel
