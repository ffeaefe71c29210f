/*
 * Turns plain arguments into message structs and hands each to EventLoadManager::SendMessage. The
 * functions keep nothing between calls; each message is a local that ends with the call.
 */
#include "content/PatchEventDispatcher.h"

#include "content/EventLoadManager.h"
#include "content/PatchEventMessageDefine.h"

namespace qel {

using Messages = PatchEventMessageDefine;

void PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates currentStates)
{
    Messages::PatchStatesChange message;
    message.CurrentStates = currentStates;
    EventLoadManager::SendMessage(message);
}

void PatchEventDispatcher::SendFoundUpdateFilesMsg(int totalCount, std::int64_t totalSizeBytes)
{
    Messages::FoundUpdateFiles message;
    message.TotalCount = totalCount;
    message.TotalSizeBytes = totalSizeBytes;
    EventLoadManager::SendMessage(message);
}

// The order is totals before currents, and counts before bytes. Neighbouring parameters share a
// type, so swapped arguments would still compile; the patch nodes install this function by
// address, so its signature must keep fitting the downloader's progress callback.
void PatchEventDispatcher::SendDownloadProgressUpdateMsg(int totalDownloadCount, int currentDownloadCount,
                                                         std::int64_t totalDownloadSizeBytes, std::int64_t currentDownloadSizeBytes)
{
    Messages::DownloadProgressUpdate message;
    message.TotalDownloadCount = totalDownloadCount;
    message.CurrentDownloadCount = currentDownloadCount;
    message.TotalDownloadSizeBytes = totalDownloadSizeBytes;
    message.CurrentDownloadSizeBytes = currentDownloadSizeBytes;
    EventLoadManager::SendMessage(message);
}

// Carries no data: the message's type says it all. It must stay free of parameters, because the
// patch nodes pass it as a void (*)().
void PatchEventDispatcher::SendStaticVersionUpdateFailedMsg()
{
    EventLoadManager::SendMessage(Messages::StaticVersionUpdateFailed{});
}

void PatchEventDispatcher::SendPatchManifestUpdateFailedMsg()
{
    EventLoadManager::SendMessage(Messages::PatchManifestUpdateFailed{});
}

// Copies both strings, so the message does not depend on the caller's.
void PatchEventDispatcher::SendWebFileDownloadFailedMsg(const std::string& fileName, const std::string& error)
{
    Messages::WebFileDownloadFailed message;
    message.FileName = fileName;
    message.Error = error;
    EventLoadManager::SendMessage(message);
}

} // namespace qel
