// Feeds arbitrary bytes as the launch URL to the command-line launch reader and its log form:
// neither may crash, hang or run out of memory, and the log form of a URL that starts a session
// never shows its signing key or its token.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchUrl.h"
#include "launch/LaunchUrlError.h"

namespace {

bool Searchable(const std::string& secret)
{
    return secret.size() >= 6 && secret.find('*') == std::string::npos;
}

void CheckHidden(const std::string& logged, const std::string& secret, const char* name)
{
    if (Searchable(secret) && logged.find(secret) != std::string::npos) {
        std::fprintf(stderr, "the launch URL's log form shows its %s\n", name);
        std::abort();
    }
}

} // namespace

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
        CheckHidden(logged, launch.httpInfo.key, "signing key");
        CheckHidden(logged, launch.httpInfo.token, "token");
    } catch (const qel::LaunchUrlError&) {
        // A URL that cannot start a session: the expected outcome for most inputs.
    } catch (const qel::LaunchParameterError&) {
    }
    return 0;
}
