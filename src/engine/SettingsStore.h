// The player's few persisted values (the log copy index, the publishers' keys), kept as one JSON file in
// the data folder. Every change is written at once, atomically: a temporary file beside the
// real one, flushed, then renamed over it, so a crash leaves either the old or the new file.
// Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel::engine {

class SettingsStore {
public:
    // Reads the file if it exists; a file that does not parse is an error naming it.
    explicit SettingsStore(std::filesystem::path file);

    int GetInt(std::string_view key, int fallback = 0) const;
    // A text value; none when the key is absent or does not hold text.
    std::optional<std::string> GetText(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    const std::filesystem::path& File() const { return file_; }

private:
    void Save() const;

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
};

} // namespace qel::engine
