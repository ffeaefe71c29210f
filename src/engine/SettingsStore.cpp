/*
 * Holds the settings as one JSON object in memory, read once by the constructor and written back
 * whole by Save after a change. The getters look only at memory and treat a value of the wrong
 * type like a missing one.
 */
#include "engine/SettingsStore.h"

#include <fstream>
#include <stdexcept>

#include "engine/AtomicFile.h"

namespace qel::engine {

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file))
{
    std::ifstream in(file_);
    // A file that cannot be opened leaves the store as an empty object.
    if (!in)
        return;
    try {
        values_ = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("the settings file " + file_.string() + " does not read: " + e.what());
    }
    if (!values_.is_object())
        throw std::runtime_error("the settings file " + file_.string() + " does not hold a JSON object");
}

int SettingsStore::GetInt(std::string_view key, int fallback) const
{
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::optional<std::string> SettingsStore::GetText(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

void SettingsStore::SetInt(std::string_view key, int value)
{
    // Kept so that a failed save puts the old values back: memory then does not hold a change that
    // the caller was told had failed.
    auto before = values_;
    values_[std::string(key)] = value;
    try {
        Save();
    } catch (...) {
        values_ = std::move(before);
        throw;
    }
}

bool SettingsStore::HasKey(std::string_view key) const
{
    return values_.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key)
{
    // erase returns the number of keys removed, so an absent key causes no write.
    if (values_.erase(std::string(key)))
        Save();
}

void SettingsStore::Save() const
{
    std::filesystem::create_directories(file_.parent_path());
    WriteFileAtomically(file_, values_.dump(2) + "\n");
}

} // namespace qel::engine
