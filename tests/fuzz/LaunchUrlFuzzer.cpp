// Feeds arbitrary bytes as the launch URL to the command-line launch reader and its log form:
// neither may crash, hang or run out of memory, and the log form of a URL that starts a session
// never shows its signing key or its token.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SecretCheck.h"
#include "engine/Log.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchUrl.h"
#include "launch/LaunchUrlError.h"

using qel::fuzz::CheckHidden;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qel::engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::string logged = qel::LaunchUrl::Masked(url);
    try {
        const qel::LaunchUrl launch = qel::LaunchUrl::Read({"qel-player", url});
        CheckHidden(logged, launch.httpInfo.key, "the launch URL", "signing key");
        CheckHidden(logged, launch.httpInfo.token, "the launch URL", "token");
    } catch (const qel::LaunchUrlError&) {
        // A URL that cannot start a session: the expected outcome for most inputs.
    } catch (const qel::LaunchParameterError&) {
    }
    return 0;
}
