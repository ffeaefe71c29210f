// Feeds arbitrary bytes to the launch message reader and its log form: neither may crash, hang or
// run out of memory, and the log form of a message that reads never shows its key or its token.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SecretCheck.h"
#include "engine/Log.h"
#include "launch/LaunchMessage.h"
#include "launch/LaunchParameterError.h"

using qel::fuzz::CheckHidden;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qel::engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string logged = qel::LaunchMessage::Masked(text);
    try {
        const qel::HttpInfo info = qel::LaunchMessage::Read(text);
        CheckHidden(logged, info.key, "the launch message", "key");
        CheckHidden(logged, info.token, "the launch message", "token");
    } catch (const qel::LaunchParameterError&) {
        // A message that does not read: the expected outcome for most inputs.
    }
    return 0;
}
