#include "launch/SessionSecrets.h"

#include <mutex>
#include <vector>

#include "engine/Log.h"
#include "launch/SecretMask.h"

namespace qel {
namespace {

struct Secrets {
    std::mutex mutex;
    std::vector<std::string> values;
};

Secrets& State()
{
    static Secrets secrets;
    return secrets;
}

} // namespace

void SessionSecrets::Set(std::string key, std::string token)
{
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.values = {std::move(key), std::move(token)};
    }
    engine::Log::SetLineFilter(&SessionSecrets::Mask);
}

void SessionSecrets::Clear()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.values.clear();
}

bool SessionSecrets::Empty()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.empty();
}

std::string SessionSecrets::Mask(std::string_view text)
{
    auto& s = State();
    std::vector<std::string> values;
    {
        std::lock_guard lock(s.mutex);
        values = s.values;
    }
    return MaskEvery(text, std::move(values));
}

} // namespace qel
