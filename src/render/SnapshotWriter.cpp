/*
 * Counts a run's frames through a frame system and, for each number asked for, draws the canvases
 * with cairo, encodes the PNG in memory and then writes the file. The system runs at the start of
 * a frame, so it can picture the state after N frames only if another frame begins. Finish covers
 * the one left over: after a run of 3 frames the system has seen counts 0, 1 and 2, and only
 * Finish can take frame-3.
 */
#include "render/SnapshotWriter.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Runtime.h"
#include "engine/ui/Screen.h"

namespace qel::render {

using namespace qel::engine;

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

SnapshotWriter::SnapshotWriter(Runtime& runtime, Options options)
    : runtime_(runtime), options_(std::move(options)), errors_([this](LogLevel level, std::string_view) {
          if (level == LogLevel::Error)
              errorLogged_ = true;
      })
{
    std::error_code error;
    std::filesystem::create_directories(options_.dir, error);
    if (error)
        throw std::runtime_error("cannot make the snapshot folder " + options_.dir.string() + ": " + error.message());
    // First in the frame, so the picture is the screen as the frames before left it.
    system_ = runtime_.AddFrameSystem(INT_MIN, [this] {
        // The count is raised after this test, so asking for 0 gives the screen before the first
        // frame has run.
        if (options_.frames.contains(framesDone_))
            Take(framesDone_, "frame-");
        ++framesDone_;
    });
}

SnapshotWriter::~SnapshotWriter()
{
    runtime_.RemoveFrameSystem(system_);
}

void SnapshotWriter::Finish(int exitStatus)
{
    if (options_.frames.contains(framesDone_))
        Take(framesDone_, "frame-");
    // Independent of the test above: a failed run whose last frame was also asked for gets both
    // pictures.
    if (options_.onFail && (exitStatus != 0 || errorLogged_))
        Take(framesDone_, "failed-frame-");
}

void SnapshotWriter::Take(std::int64_t frame, const char* prefix)
{
    Write(options_.dir / (prefix + std::to_string(frame) + ".png"));
}

void SnapshotWriter::Write(const std::filesystem::path& file)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Screen::get_width(), Screen::get_height());
    std::string png;
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        renderer_.Draw(surface);
        status = cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot draw the snapshot " + file.string() + ": " + cairo_status_to_string(status));
    // The picture is fully encoded by now, so a failed encoding leaves an existing file untouched.
    WriteFileAtomically(file, png);
    Log::Info("Snapshot written: {}", file.string());
}

} // namespace qel::render
