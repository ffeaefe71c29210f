// Records a run's input as an input script that plays it back: it wraps the run's input source
// and, every frame, writes that frame's clock step and what the source changed (pointer moves,
// buttons, keys, the wheel, touches, the window's close) as frame-stamped lines, after a first
// line with the run's random seed and, when the runtime keeps one, its wall clock at the start. Played with --input, the file gives the same input state in
// every frame and the same clocks, so a deterministic case ends the same way. The file is
// written as the run goes, each frame's lines flushed. docs/input-script.md describes the lines.
// Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/InputSource.h"

namespace qel::window {

class InputRecorder final : public engine::InputSource {
public:
    // Opens (replaces) file and writes the seed line, with the wall clock at the run's start
    // (RuntimeOptions::wallClockAtStart) when given; throws naming the file when it cannot.
    InputRecorder(std::unique_ptr<engine::InputSource> source, std::filesystem::path file, std::uint64_t seed,
                  std::optional<std::int64_t> wallClock);

    void Sample(engine::InputState& state) override;

private:
    void WriteChanges(const engine::InputState& before, const engine::InputState& after, std::int64_t frame);
    void WriteTouches(const engine::InputState& after, std::int64_t frame);
    void Write(const nlohmann::ordered_json& line);

    std::unique_ptr<engine::InputSource> source_;
    std::filesystem::path file_;
    std::ofstream out_;
    // Set once a write failed: the failure is logged once and recording stops.
    bool failed_ = false;
};

} // namespace qel::window
