/*
 * Keeps the session's secrets in one mutex-guarded state that Set and Add fill and Mask copies
 * from. Set and Add also route log lines through Mask, and Clear empties both lists but leaves
 * that filter installed.
 */
#include "launch/SessionSecrets.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/Log.h"
#include "launch/SecretMask.h"

namespace qel {
namespace {

struct Secrets {
    std::mutex mutex;
    // The key and the token.
    std::vector<std::string> values;
    std::vector<std::string> added;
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
        // Replaces just the key and token; secrets from Add stay until Clear.
        s.values = {std::move(key), std::move(token)};
    }
    // Must come after the lock is released: Mask takes the same non-recursive mutex, so a line
    // filtered while this thread held it would deadlock.
    engine::Log::SetLineFilter(&SessionSecrets::Mask);
}

void SessionSecrets::Add(std::string secret)
{
    if (secret.empty())
        return;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (std::ranges::find(s.added, secret) == s.added.end())
            s.added.push_back(std::move(secret));
    }
    engine::Log::SetLineFilter(&SessionSecrets::Mask);
}

void SessionSecrets::Clear()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.added.clear();
}

bool SessionSecrets::Empty()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.empty() && s.added.empty();
}

std::string SessionSecrets::Mask(std::string_view text)
{
    auto& s = State();
    std::vector<std::string> values;
    {
        // Copied under the lock so that the masking itself runs without holding up other threads.
        std::lock_guard lock(s.mutex);
        values = s.values;
        values.insert(values.end(), s.added.begin(), s.added.end());
    }
    return MaskEvery(text, std::move(values));
}

} // namespace qel
