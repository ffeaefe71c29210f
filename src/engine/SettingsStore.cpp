#include "engine/SettingsStore.h"

#include <fstream>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace qel::engine {
namespace {

// Writes, flushes to the disk and renames, so that the file is never seen half written.
void WriteAtomically(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    auto temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            int err = errno;
            ::close(fd);
            std::filesystem::remove(temp);
            throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!synced) {
        std::filesystem::remove(temp);
        throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(err));
    }
    std::filesystem::rename(temp, file);
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file))
{
    std::ifstream in(file_);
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
    if (values_.erase(std::string(key)))
        Save();
}

void SettingsStore::Save() const
{
    WriteAtomically(file_, values_.dump(2) + "\n");
}

} // namespace qel::engine
