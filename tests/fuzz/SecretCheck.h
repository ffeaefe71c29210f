// The fuzzers' check that a log form never shows a secret it was given: aborts, naming the
// source and the secret's kind, when it does.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qel::fuzz {

// A mask is the first two characters and "***": a value holding "*", or a very short one, could
// match its own mask or ordinary text.
inline bool Searchable(const std::string& secret)
{
    return secret.size() >= 6 && secret.find('*') == std::string::npos;
}

inline void CheckHidden(const std::string& logged, const std::string& secret, const char* source, const char* name)
{
    if (Searchable(secret) && logged.find(secret) != std::string::npos) {
        std::fprintf(stderr, "%s's log form shows its %s\n", source, name);
        std::abort();
    }
}

} // namespace qel::fuzz
