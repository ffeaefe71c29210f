// The eight nodes of the patch machine, one per step of the main package's update: start,
// version, manifest, downloader, download, (download over, cache clearing,) done. Each is named
// after its class; entry actions send the state messages and start routines on the patch
// runner's routine host; they do nothing after their sends. Made and registered by
// PatchUpdater::Run; main thread only.
#pragma once

#include <string>

#include "content/IFsmNode.h"

namespace qel {

class PatchNode : public IFsmNode {
public:
    const std::string& Name() const override { return name_; }
    void OnUpdate() override {}
    void OnExit() override {}

protected:
    explicit PatchNode(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

class FsmPatchInit final : public PatchNode {
public:
    FsmPatchInit() : PatchNode("FsmPatchInit") {}
    void OnEnter() override;
};

class FsmUpdateStaticVersion final : public PatchNode {
public:
    FsmUpdateStaticVersion() : PatchNode("FsmUpdateStaticVersion") {}
    void OnEnter() override;
};

class FsmUpdateManifest final : public PatchNode {
public:
    FsmUpdateManifest() : PatchNode("FsmUpdateManifest") {}
    void OnEnter() override;
};

class FsmCreateDownloader final : public PatchNode {
public:
    FsmCreateDownloader() : PatchNode("FsmCreateDownloader") {}
    void OnEnter() override;
};

class FsmDownloadWebFiles final : public PatchNode {
public:
    FsmDownloadWebFiles() : PatchNode("FsmDownloadWebFiles") {}
    void OnEnter() override;
};

// No built-in transition leads here; reached only by name.
class FsmDownloadOver final : public PatchNode {
public:
    FsmDownloadOver() : PatchNode("FsmDownloadOver") {}
    void OnEnter() override;
};

class FsmClearCache final : public PatchNode {
public:
    FsmClearCache() : PatchNode("FsmClearCache") {}
    void OnEnter() override;
};

class FsmPatchDone final : public PatchNode {
public:
    FsmPatchDone() : PatchNode("FsmPatchDone") {}
    void OnEnter() override;
};

} // namespace qel
