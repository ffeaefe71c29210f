// Writes PNG pictures of the canvases during a run: after the frames asked for
// ("frame-<N>.png") and, when asked, once at the end of a run that failed ("failed-frame-<N>.png":
// a non-zero exit status or an error logged). The pictures have the screen's size; the same
// frame of a deterministic run gives the same bytes. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

#include "engine/Log.h"
#include "render/CanvasRenderer.h"

namespace qel::engine {
class Runtime;
}

namespace qel::render {

class SnapshotWriter {
public:
    struct Options {
        std::filesystem::path dir;
        std::set<std::int64_t> frames;
        bool onFail = false;
    };

    // Creates the folder and hooks into the runtime's frames; throws when the folder cannot be made.
    SnapshotWriter(engine::Runtime& runtime, Options options);
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Called once the run has ended with its exit status: takes a frame asked for that was the
    // last one, and the failure picture.
    void Finish(int exitStatus);

    // Draws the canvases at the screen's size and writes them to file as PNG.
    void Write(const std::filesystem::path& file);

private:
    void Take(std::int64_t frame, const char* prefix);

    engine::Runtime& runtime_;
    Options options_;
    CanvasRenderer renderer_;
    std::uint64_t system_ = 0;
    // Frames that have run to their end.
    std::int64_t framesDone_ = 0;
    bool errorLogged_ = false;
    engine::ScopedLogListener errors_;
};

} // namespace qel::render
